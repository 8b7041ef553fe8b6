// Whole-or-nothing writes: a uniquely named temporary file beside the
// target, synced, then renamed into place.  See FileWrite.h.
#include "FileWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NoWriteSession.h"

namespace vplat {
namespace {

// Enough for any chain a person makes; the kernel's own limit is 40.
constexpr int MaxLinkHops = 40;

void Say(char* why, size_t whyLength, const char* what, const std::string& path, int error) {
    if (why && whyLength > 0)
        std::snprintf(why, whyLength, "%s %s (%s)", what, path.c_str(), std::strerror(error));
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The rename is done when this runs; a folder that cannot be synced only
// weakens the promise against a power cut, so it is not an error.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const void* bytes, size_t length) {
    const char* p = static_cast<const char*>(bytes);
    while (length > 0) {
        const ssize_t n = write(fd, p, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// A session that writes nothing (NoWriteSession.h) refuses here, before
// anything is made.
bool RefusedInThisSession(char* why, size_t whyLength) {
    const char* reason = NoWriteSessionReason();
    if (!reason) return false;
    if (why && whyLength > 0) std::snprintf(why, whyLength, "no file is written (%s)", reason);
    return true;
}

// Writes the bytes into a new temporary file beside `target`, synced and
// closed, and returns its name in `temporary`.  On failure nothing is left.
bool WriteTemporary(const std::string& target, mode_t mode, const void* bytes, size_t length,
                    std::string& temporary, char* why, size_t whyLength) {
    if (RefusedInThisSession(why, whyLength)) return false;
    std::string name = target + ".tmp-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        Say(why, whyLength, "cannot create a temporary file in", FolderOf(target), errno);
        return false;
    }
    // mkostemp makes the file private (0600).  A folder that does not keep
    // modes (a FAT stick) refuses this; the file is still whole, so go on.
    (void)fchmod(fd, mode);
    const char* failed = nullptr;
    if (!WriteAll(fd, bytes, length))
        failed = "cannot write";
    else if (fsync(fd) != 0)
        failed = "cannot sync";
    int error = errno;
    if (close(fd) != 0 && !failed) {
        error = errno;
        failed = "cannot close";
    }
    if (failed) {
        // The file is removed at once, so its random name would tell nothing.
        char what[64];
        std::snprintf(what, sizeof what, "%s a temporary file in", failed);
        Say(why, whyLength, what, FolderOf(target), error);
        unlink(name.c_str());
        return false;
    }
    temporary = std::move(name);
    return true;
}

// A rename that never replaces `to`: EEXIST when something has that name.
bool RenameNoReplace(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without no-replace renames: a hard link cannot
    // replace either; one without hard links gets a look first.
    if (link(from, to) == 0) {
        unlink(from);
        return true;
    }
    if (errno == EEXIST) return false;
    struct stat st;
    if (lstat(to, &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from, to) == 0;
}

std::string Follow(const std::string& path, int& error) {
    std::string current = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(current.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return {};
        }
        link.resize(static_cast<size_t>(n));
        current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
    }
    error = ELOOP;
    return {};
}

}  // namespace

bool FollowLinks(const char* path, char* target, size_t targetLength, char* why,
                 size_t whyLength) {
    int error = 0;
    const std::string found = Follow(path, error);
    if (found.empty()) {
        Say(why, whyLength, "cannot follow the link", path, error);
        return false;
    }
    if (found.size() >= targetLength) {
        Say(why, whyLength, "cannot follow the link", path, ENAMETOOLONG);
        return false;
    }
    std::memcpy(target, found.c_str(), found.size() + 1);
    return true;
}

bool ReplaceFileAtomically(const char* path, const void* bytes, size_t length, char* why,
                           size_t whyLength) {
    int error = 0;
    const std::string target = Follow(path, error);
    if (target.empty()) {
        Say(why, whyLength, "cannot follow the link", path, error);
        return false;
    }
    struct stat st;
    const mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
    std::string temporary;
    if (!WriteTemporary(target, mode, bytes, length, temporary, why, whyLength)) return false;
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
        if (why && whyLength > 0)
            std::snprintf(why, whyLength, "cannot rename a temporary file to %s (%s)",
                          target.c_str(), std::strerror(error));
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

NewFile CreateNewFile(const char* path, const void* bytes, size_t length, char* why,
                      size_t whyLength) {
    struct stat st;
    if (lstat(path, &st) == 0) return NewFile::NameTaken;
    std::string temporary;
    if (!WriteTemporary(path, NewFileMode(), bytes, length, temporary, why, whyLength))
        return NewFile::Failed;
    if (!RenameNoReplace(temporary.c_str(), path)) {
        const int error = errno;
        unlink(temporary.c_str());
        if (error == EEXIST) return NewFile::NameTaken;
        if (why && whyLength > 0)
            std::snprintf(why, whyLength, "cannot rename a temporary file to %s (%s)", path,
                          std::strerror(error));
        return NewFile::Failed;
    }
    SyncFolder(FolderOf(path));
    return NewFile::Written;
}

int RemoveLeftoverTemporaries(const char* path) {
    const std::string target = path;
    const std::string folder = FolderOf(target);
    const size_t slash = target.rfind('/');
    const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp-";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            unlink((folder + "/" + name).c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

bool MoveAside(const char* path, const char* suffix, char* keptAs, size_t keptAsLength, char* why,
               size_t whyLength) {
    if (RefusedInThisSession(why, whyLength)) return false;
    for (int k = 0; k < 100000; ++k) {
        if (k == 0)
            std::snprintf(keptAs, keptAsLength, "%s.%s", path, suffix);
        else
            std::snprintf(keptAs, keptAsLength, "%s.%s.%d", path, suffix, k);
        if (RenameNoReplace(path, keptAs)) {
            SyncFolder(FolderOf(path));
            return true;
        }
        if (errno != EEXIST) {
            const int error = errno;
            Say(why, whyLength, "cannot move aside", path, error);
            errno = error;
            return false;
        }
    }
    Say(why, whyLength, "cannot move aside", path, EEXIST);
    errno = EEXIST;
    return false;
}

}  // namespace vplat
