// Folders on POSIX: readdir, mkdtemp, symlink, realpath, chdir, unlink and
// rmdir behind plain values.  See Folders.h.
#include "Folders.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vplat {

// Turns POSIX folder calls into strings and a bool, with the errno text in `why` on failure and
// `why` left alone on success. FolderEntries and RemoveFolder report no failure, and the second
// deletes what the first lists.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            names.emplace_back(e->d_name);
        }
        closedir(d);
    }
    return names;
}

bool MakeTemporaryFolder(const std::string& prefix, std::string& folder, std::string& why) {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset: prefix "a" then gives /tmp/a-XXXXXX.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so `pattern` holds the real name afterwards.
    if (!mkdtemp(pattern.data())) {
        why = "cannot make a play folder " + pattern + ": " + std::strerror(errno);
        return false;
    }
    folder = pattern;
    return true;
}

bool MakeLink(const std::string& target, const std::string& link, std::string& why) {
    // The target is not checked, so a dangling link succeeds; a name already in use fails.
    if (symlink(target.c_str(), link.c_str()) == 0) return true;
    why = std::strerror(errno);
    return false;
}

bool RealPath(const std::string& path, std::string& full, std::string& why) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) {
        why = std::strerror(errno);
        return false;
    }
    full = resolved;
    return true;
}

bool EnterFolder(const std::string& folder, std::string& why) {
    // This moves the whole process, so relative paths in every thread change meaning.
    if (chdir(folder.c_str()) == 0) return true;
    why = std::strerror(errno);
    return false;
}

bool RemoveFile(const std::string& path, std::string& why) {
    if (unlink(path.c_str()) == 0) return true;
    why = std::strerror(errno);
    return false;
}

void RemoveFolder(const std::string& folder) {
    // Links are removed, not their targets. A subfolder resists unlink, and rmdir then fails
    // because the folder is not empty.
    for (const std::string& name : FolderEntries(folder)) unlink((folder + "/" + name).c_str());
    rmdir(folder.c_str());
}

}  // namespace vplat
