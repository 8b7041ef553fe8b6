// The sim's choice of data folder for a script run, and the temporary play
// folder that links the data found elsewhere.
#include "SimData.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "os/UserFolder.h"

#ifndef VANTOREL_INSTALLED_DATADIR
#define VANTOREL_INSTALLED_DATADIR ""
#endif

namespace sim {

namespace {

// A folder of links to the data's parts (the missing ones left out, to play
// as the game would without them) and no ranking.txt.
bool LinkPlayFolder(const std::string& data, std::string& folder, std::string& why) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantorel-sim-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        why = "cannot make a play folder " + pattern + ": " + std::strerror(errno);
        return false;
    }
    folder = pattern;
    for (const char* name : vplat::GameDataNames) {
        const std::string target = data + "/" + name;
        struct stat st;
        if (stat(target.c_str(), &st) != 0) continue;
        if (symlink(target.c_str(), (folder + "/" + name).c_str()) != 0) {
            why = "cannot link " + target + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

DataChoice ChooseScriptData(const std::string& named, std::string& folder, std::string& scratch,
                            std::string& why) {
    folder.clear();
    scratch.clear();
    if (!named.empty()) {
        folder = named;
        struct stat st;
        // A folder that is not there is a usage error, reported on chdir.
        if (stat(named.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || vplat::HoldsGameData(named))
            return DataChoice::Ready;
        why = "--data " + named + " holds none of the game's data (cg.qda, wave/, music.mid)";
        return DataChoice::Missing;
    }
    if (vplat::MarksGameFolder(".")) return DataChoice::Ready;
    const std::string data = vplat::FindGameData(VANTOREL_INSTALLED_DATADIR);
    if (data.empty()) {
        why = vplat::NoGameDataLine(VANTOREL_INSTALLED_DATADIR) + "; name its folder with --data";
        return DataChoice::Missing;
    }
    if (!LinkPlayFolder(data, scratch, why)) return DataChoice::Failed;
    folder = scratch;
    return DataChoice::Ready;
}

}  // namespace sim
