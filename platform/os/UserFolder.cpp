// Finding the installed data, creating and entering the player's own folder
// and linking the data into it.
#include "UserFolder.h"

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "NoWriteSession.h"
#include "../HostMessages.h"

// Where the data lies relative to the installed program; the build sets it
// from its install layout.
#ifndef VANTOREL_DATADIR_FROM_BINDIR
#define VANTOREL_DATADIR_FROM_BINDIR "../share/vantorel"
#endif

namespace vplat {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Why the player's folder cannot be used, for the one line that says so.
std::string Problem(const std::string& what, const std::string& path, int err) {
    return what + " " + path + " (" + std::strerror(err) + ")";
}

// The folder of the running program, with its trailing slash; empty when
// the system does not say.
std::string ProgramFolder() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string dir(exe, static_cast<size_t>(n));
    const size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return {};
    dir.resize(slash + 1);
    return dir;
}

// The folder's full name without "..", so the links and messages read
// plainly; a folder that is not there is tidied by its name alone.
std::string Resolved(const std::string& path) {
    char full[PATH_MAX];
    if (realpath(path.c_str(), full)) return full;
    std::string tidy = std::filesystem::path(path).lexically_normal().string();
    if (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
    return tidy;
}

// Where data is looked for outside the working directory, in order: a
// build tree's data/ beside the program (the built binary run from
// anywhere), the installed layout beside the program (a tree installed
// under another prefix), then the configured installed folder.
std::vector<std::string> DataPlacesBesideProgram(const char* installedDataDir) {
    std::vector<std::string> places;
    if (const std::string dir = ProgramFolder(); !dir.empty()) {
        places.push_back(Resolved(dir + "data"));
        places.push_back(Resolved(dir + VANTOREL_DATADIR_FROM_BINDIR));
    }
    if (installedDataDir && *installedDataDir) {
        const std::string configured = Resolved(installedDataDir);
        if (std::find(places.begin(), places.end(), configured) == places.end())
            places.push_back(configured);
    }
    return places;
}

std::string FindInstalledData(const char* installedDataDir) {
    for (const std::string& place : DataPlacesBesideProgram(installedDataDir))
        if (Exists(place + "/cg.qda")) return place;
    return {};
}

// $HOME, or the password database's home when it is not set; "" when none.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return home && *home ? home : "";
}

// $XDG_DATA_HOME/vantorel; a relative XDG_DATA_HOME is ignored, as the base
// directory rules ask.  Empty when no home folder is known.
std::string PlayerFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/vantorel";
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.local/share/vantorel";
}

}  // namespace

// mkdir -p with mode 0700 for every folder it has to make: the scores and
// the settings are nobody else's business.  Folders that exist keep their
// modes.
bool MakeFolders(const std::string& path, std::string& problem) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
        problem = Problem("cannot create", part, errno);
        return false;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        problem = Problem("cannot use", path, ENOTDIR);
        return false;
    }
    return true;
}

namespace {

// Points folder/name at target.  A link that points elsewhere (an older
// install) is replaced in one rename, so the name is never missing; a real
// file or folder of that name is the player's own and stays.
bool LinkData(const std::string& folder, const char* name, const std::string& target,
              std::string& problem) {
    const std::string link = folder + "/" + name;
    struct stat st;
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) return true;
        char now[PATH_MAX];
        const ssize_t n = readlink(link.c_str(), now, sizeof now);
        if (n >= 0 && target.compare(0, std::string::npos, now, static_cast<size_t>(n)) == 0)
            return true;
    }
    const std::string fresh = link + ".new" + std::to_string(getpid());
    unlink(fresh.c_str());
    if (symlink(target.c_str(), fresh.c_str()) != 0 || rename(fresh.c_str(), link.c_str()) != 0) {
        const int err = errno;
        unlink(fresh.c_str());
        problem = Problem("cannot link", link, err);
        return false;
    }
    return true;
}

// Makes the folder, links the data into it and goes there; `problem` says
// why not.
bool UsePlayerFolder(const std::string& folder, const std::string& data, std::string& problem) {
    if (folder.empty()) {
        problem = "no home folder is known";
        return false;
    }
    if (!MakeFolders(folder, problem)) return false;
    for (const char* name : GameDataNames) {
        const std::string target = data + "/" + name;
        if (Exists(target) && !LinkData(folder, name, target, problem)) return false;
    }
    if (chdir(folder.c_str()) != 0) {
        problem = Problem("cannot enter", folder, errno);
        return false;
    }
    return true;
}

}  // namespace

std::string PlayerFolderPath() { return PlayerFolder(); }

bool MakeFolders(const std::string& path) {
    std::string problem;
    if (MakeFolders(path, problem)) return true;
    std::fprintf(stderr, "vantorel: %s\n", problem.c_str());
    return false;
}

std::string SettingsFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/vantorel";
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.config/vantorel";
}

bool MakeSharedFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MarksGameFolder(const std::string& folder) {
    struct stat st;
    return lstat((folder + "/cg.qda").c_str(), &st) == 0;
}

bool HoldsGameData(const std::string& folder) {
    struct stat st;
    for (const char* name : GameDataNames)
        if (lstat((folder + "/" + name).c_str(), &st) == 0) return true;
    return false;
}

std::string FindGameData(const char* installedDataDir) {
    if (Exists("cg.qda")) return Resolved(".");
    if (const std::string data = FindInstalledData(installedDataDir); !data.empty()) return data;
    const std::string player = PlayerFolder();
    if (!player.empty() && Exists(player + "/cg.qda")) return Resolved(player);
    return {};
}

std::string NoGameDataLine(const char* installedDataDir) {
    std::vector<std::string> looked{Resolved(".")};
    for (const std::string& place : DataPlacesBesideProgram(installedDataDir)) looked.push_back(place);
    if (const std::string player = PlayerFolder(); !player.empty()) looked.push_back(player);
    std::string line = "no game data (cg.qda, wave/, music.mid) in ";
    for (size_t i = 0; i < looked.size(); ++i) {
        if (i > 0) line += i + 1 == looked.size() ? " or " : ", ";
        line += looked[i];
    }
    return line;
}

bool EnterPlayerFolder(const char* installedDataDir) {
    if (MarksGameFolder(".")) return false;
    const std::string data = FindInstalledData(installedDataDir);
    if (data.empty()) {
        // No data beside the program, but the player's folder links some
        // (an earlier `make run`): play there.
        const std::string player = PlayerFolder();
        return !player.empty() && Exists(player + "/cg.qda") && chdir(player.c_str()) == 0;
    }
    std::string problem;
    if (UsePlayerFolder(PlayerFolder(), data, problem)) return true;
    // The installed data is there to play from; only the scores have no
    // home.  Nothing is written anywhere, the folder started in included.
    StartNoWriteSession("the scores have no folder: " + problem);
    Messages().Post("SCORES CANNOT BE SAVED THIS SESSION");
    if (chdir(data.c_str()) != 0) {
        std::fprintf(stderr,
                     "vantorel: scores cannot be kept: %s; and the data in %s cannot be entered "
                     "(%s)\n",
                     problem.c_str(), data.c_str(), std::strerror(errno));
        return false;
    }
    std::fprintf(stderr,
                 "vantorel: scores cannot be kept: %s; playing from %s with the scores in "
                 "memory only\n",
                 problem.c_str(), data.c_str());
    return true;
}

}  // namespace vplat
