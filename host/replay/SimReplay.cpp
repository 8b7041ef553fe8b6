/*
 * Turns a stored replay into what a run needs: its header, its parsed script, the frame range of a
 * chosen game and a temporary folder to play in. PrepareReplay makes its checks first and the
 * folder last, so a replay they refuse leaves nothing to clean up. The folder links to the game's
 * data but has a ranking.txt of its own, written from the header's tables; RemovePlayFolder takes
 * it away again.
 */
#include "SimReplay.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "os/FileRead.h"
#include "os/FileWrite.h"
#include "ReplayStore.h"
#include "SimScript.h"
#include "os/UserFolder.h"
#include "template_ranking.h"

#ifndef VANTOREL_INSTALLED_DATADIR
#define VANTOREL_INSTALLED_DATADIR ""
#endif

namespace sim {

namespace {

// `folder` is set as soon as the folder exists, before the first link, so that after a failure
// half way the caller knows what to remove; when mkdtemp fails it is left as it was.
bool MakePlayFolder(const std::string& data, const int32_t ranking[90], std::string& folder,
                    std::string& why) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantorel-replay-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        why = "cannot make a play folder " + pattern + ": " + std::strerror(errno);
        return false;
    }
    folder = pattern;
    for (const char* name : vplat::GameDataNames) {
        const std::string target = data + "/" + name;
        struct stat st;
        if (stat(target.c_str(), &st) != 0) continue;  // missing data plays as the game would
        if (symlink(target.c_str(), (folder + "/" + name).c_str()) != 0) {
            why = "cannot link " + target + ": " + std::strerror(errno);
            return false;
        }
    }
    // An int32_t prints in at most 11 characters (-2147483648), so 13 apiece leaves two for what
    // separates them.
    char text[90 * 13];
    const size_t length = FormatRankingText(ranking, text, sizeof text);
    char failure[512];
    if (!vplat::ReplaceFileAtomically((folder + "/ranking.txt").c_str(), text, length, failure,
                                      sizeof failure)) {
        why = failure;
        return false;
    }
    return true;
}

// A link with a relative target is resolved from the folder it lies in, here the play folder,
// hence the absolute form.
bool AbsoluteFolder(const std::string& dir, std::string& out) {
    char full[4096];
    if (!realpath(dir.c_str(), full)) return false;
    out = full;
    return true;
}

}  // namespace

ReplayProblem PrepareReplay(const std::string& file, int64_t game, const std::string& dataDir,
                            ReplayRun& out, std::string& why) {
    out = ReplayRun{};
    out.file = file;
    std::string text, reason;
    if (!replay::ReadWholeFile(file, text, reason)) {
        why = vplat::FullPath(file) + ": " + reason;
        return ReplayProblem::Unreadable;
    }
    if (!replay::ReadHeader(text, out.header, reason)) {
        why = file + ": " + reason;
        return ReplayProblem::Unreadable;
    }
    // Compared before the script is parsed, so that another version's replay is reported as that
    // and not as unreadable.
    if (out.header.gameVersion != replay::GameVersion()) {
        why = file + ": recorded by vantorel " + out.header.gameVersion + "; this is vantorel " +
              replay::GameVersion() + ", which may play it differently";
        return ReplayProblem::OtherVersion;
    }
    if (!ParseScript(text, out.script, reason)) {
        why = file + ": " + reason;
        return ReplayProblem::Unreadable;
    }
    // Game 0 picks no single game and leaves the range as ReplayRun sets it; otherwise games count
    // from 1, so game 2 takes games[1].
    if (game != 0) {
        const int64_t count = static_cast<int64_t>(out.header.games.size());
        if (game < 1 || game > count) {
            why = file + " holds " + std::to_string(count) + " game" + (count == 1 ? "" : "s") +
                  ", not a game " + std::to_string(game);
            return ReplayProblem::Unreadable;
        }
        out.firstShown = out.header.games[game - 1].first;
        out.lastFrame = out.header.games[game - 1].last;
    }
    std::string data;
    const std::string found = dataDir.empty() ? vplat::FindGameData(VANTOREL_INSTALLED_DATADIR) : dataDir;
    if (found.empty() || !AbsoluteFolder(found, data)) {
        why = found.empty() ? "the game's data is nowhere to be found; name its folder with --data"
                            : "--data " + found + ": " + std::strerror(errno);
        return ReplayProblem::NoData;
    }
    if (!MakePlayFolder(data, out.header.ranking, out.playFolder, why)) {
        RemovePlayFolder(out.playFolder);
        out.playFolder.clear();
        return ReplayProblem::NoData;
    }
    return ReplayProblem::None;
}

void RemovePlayFolder(const std::string& folder) {
    if (folder.empty()) return;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            // Removes the link itself, not the game data it points to. A subfolder would stay, and
            // the rmdir below would then fail.
            unlink((folder + "/" + e->d_name).c_str());
        }
        closedir(d);
    }
    rmdir(folder.c_str());
}

}  // namespace sim
