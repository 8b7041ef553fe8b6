// stat (and open, to see a file may be read) behind plain values.  See
// FileStatus.h.
#include "FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vplat {

// Answers questions about a path from fresh system calls, with no state shared between the
// functions. StampOf and UnusableFile follow links, while IsLink looks at the link itself.
FileStamp StampOf(const char* path) {
    FileStamp stamp;
    struct stat st;
    int result;
    do result = stat(path, &st);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Only ENOENT counts as absence; ENOTDIR, for instance, stays in `error`.
        stamp.error = errno == ENOENT ? 0 : errno;
        return stamp;
    }
    stamp.exists = true;
    stamp.regular = S_ISREG(st.st_mode);
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<uint64_t>(st.st_size);
    // Widened before multiplying, so 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

bool IsLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string UnusableFile(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    // O_NONBLOCK keeps the open from waiting for a writer if a pipe takes the name after the stat.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    close(fd);
    return "";
}

}  // namespace vplat
