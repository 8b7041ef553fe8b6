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
#include <string>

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

// The data folder beside the running program, so that a tree installed with
// a prefix other than the configured one still finds its own data.
std::string DataBesideProgram() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string dir(exe, static_cast<size_t>(n));
    const size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return {};
    dir.resize(slash + 1);
    return dir + VANTOREL_DATADIR_FROM_BINDIR;
}

// The folder's full name without "..", so the links read plainly.
std::string Resolved(const std::string& path) {
    char full[PATH_MAX];
    return realpath(path.c_str(), full) ? std::string(full) : path;
}

std::string FindInstalledData(const char* installedDataDir) {
    const std::string beside = DataBesideProgram();
    if (!beside.empty() && Exists(beside + "/cg.qda")) return Resolved(beside);
    if (installedDataDir && *installedDataDir) {
        const std::string configured = installedDataDir;
        if (Exists(configured + "/cg.qda")) return Resolved(configured);
    }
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

std::string FindGameData(const char* installedDataDir) {
    if (Exists("cg.qda")) return Resolved(".");
    const std::string player = PlayerFolder();
    if (!player.empty() && Exists(player + "/cg.qda")) return Resolved(player);
    const std::string beside = DataBesideProgram();  // ends in the installed layout's part
    const std::string programFolder =
        beside.empty() ? "" : beside.substr(0, beside.size() - std::strlen(VANTOREL_DATADIR_FROM_BINDIR));
    if (!programFolder.empty() && Exists(programFolder + "data/cg.qda"))
        return Resolved(programFolder + "data");  // a build tree
    return FindInstalledData(installedDataDir);
}

bool EnterPlayerFolder(const char* installedDataDir) {
    // Anything named cg.qda, even a broken link, marks a game folder (a
    // build tree or a test's data folder): its faults are for the readers.
    struct stat st;
    if (lstat("cg.qda", &st) == 0) return false;
    const std::string data = FindInstalledData(installedDataDir);
    if (data.empty()) return false;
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
