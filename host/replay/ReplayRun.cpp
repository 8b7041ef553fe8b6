// A replay made ready to run: read, checked, its game chosen, and a play
// folder with the data and the replay's own ranking.  See ReplayRun.h.
#include "ReplayRun.h"

#include "Printable.h"
#include "InputScript.h"
#include "ReplayStore.h"
#include "os/FileRead.h"
#include "os/FileStatus.h"
#include "os/FileWrite.h"
#include "os/Folders.h"
#include "os/UserFolder.h"
#include "template_ranking.h"

#ifndef VANTOREL_INSTALLED_DATADIR
// Takes a replay from a file path to a state ready to run, in steps that each need the one before:
// read the bytes, check the header, compare versions, parse the script, pick the game, find the
// data, build the play folder. The first failure ends the work with a ReplayProblem and a reason
// in `why`. The folder comes last, so earlier failures leave nothing on disk to clean up. After
// success the caller owns it and ends it with RemovePlayFolder.
#define VANTOREL_INSTALLED_DATADIR ""
#endif

namespace replay {

namespace {

bool MakePlayFolder(const std::string& data, const int32_t ranking[90], std::string& folder,
                    std::string& why) {
    // From here on a failure can leave a folder behind with some links in it; PrepareReplay
    // removes it through `folder`.
    if (!vplat::MakeTemporaryFolder("vantorel-replay", folder, why)) return false;
    for (const char* name : vplat::GameDataNames) {
        const std::string target = data + "/" + name;
        if (!vplat::StampOf(target.c_str()).exists) continue;  // missing data plays as the game would
        std::string reason;
        if (!vplat::MakeLink(target, folder + "/" + name, reason)) {
            why = "cannot link " + target + ": " + reason;
            return false;
        }
    }
    // Thirteen characters a number: the longest 32-bit value, -2147483648, takes 11 and leaves two
    // for separators.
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

}  // namespace

ReplayProblem PrepareReplay(const std::string& file, int64_t game, const std::string& dataDir,
                            ReplayRun& out, std::string& why) {
    // Resetting also sets firstShown to 0 and lastFrame to -1, which is what game 0, the whole
    // replay, relies on.
    out = ReplayRun{};
    out.file = file;
    const std::string name = replay::Printable(file, 4096);
    std::string reason;
    {
        // The text is let go as soon as it is read: a replay takes no more
        // memory than its script's runs need.
        std::vector<uint8_t> bytes;
        if (!replay::ReadReplayBytes(file, bytes, reason)) {
            why = replay::Printable(vplat::FullPath(file), 4096) + ": " + reason;
            return ReplayProblem::Unreadable;
        }
        // A view into `bytes`, valid only inside this block, so the header, script and fingerprint
        // are all taken before it closes.
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!replay::ReadHeader(text, out.header, reason)) {
            why = name + ": " + reason;
            return ReplayProblem::Unreadable;
        }
        // Compared before the script is parsed, so a replay from another version is reported as
        // such even if its script would not parse here.
        if (out.header.gameVersion != replay::GameVersion()) {
            why = name + ": recorded by vantorel " + out.header.gameVersion + "; this is vantorel " +
                  replay::GameVersion() + ", which may play it differently";
            return ReplayProblem::OtherVersion;
        }
        if (!ParseScript(text, out.script, reason, ScriptLimits{replay::MaxRuns, replay::MaxPolls})) {
            why = name + ": " + reason;
            return ReplayProblem::Unreadable;
        }
        out.fingerprint = replay::Fingerprint(text);
    }
    if (game != 0) {
        const int64_t count = static_cast<int64_t>(out.header.games.size());
        if (game < 1 || game > count) {
            why = name + " holds " + std::to_string(count) + " game" + (count == 1 ? "" : "s") +
                  ", not a game " + std::to_string(game);
            return ReplayProblem::Unreadable;
        }
        // Games count from 1 and the vector from 0: game 2 is games[1]. The range test above keeps
        // the index valid.
        out.firstShown = out.header.games[game - 1].first;
        out.lastFrame = out.header.games[game - 1].last;
    }
    std::string data, unusable;
    const std::string found = dataDir.empty() ? vplat::FindGameData(VANTOREL_INSTALLED_DATADIR) : dataDir;
    // An empty `found` skips RealPath, and the message below then names the missing data instead
    // of `unusable`.
    if (found.empty() || !vplat::RealPath(found, data, unusable)) {
        why = found.empty() ? "the game's data is nowhere to be found; name its folder with --data"
                            : "--data " + found + ": " + unusable;
        return ReplayProblem::NoData;
    }
    if (!MakePlayFolder(data, out.header.ranking, out.playFolder, why)) {
        // The folder may be half built or never made; RemovePlayFolder ignores an empty name.
        // Clearing the path afterwards keeps the caller from using a folder that was removed.
        RemovePlayFolder(out.playFolder);
        out.playFolder.clear();
        return ReplayProblem::NoData;
    }
    return ReplayProblem::None;
}

void RemovePlayFolder(const std::string& folder) {
    if (!folder.empty()) vplat::RemoveFolder(folder);
}

}  // namespace replay
