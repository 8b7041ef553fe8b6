// stat behind a plain value.  See FileStatus.h.
#include "FileStatus.h"

#include <sys/stat.h>

#include <cerrno>

namespace vplat {

FileStamp StampOf(const char* path) {
    FileStamp stamp;
    struct stat st;
    int result;
    do result = stat(path, &st);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        stamp.error = errno == ENOENT ? 0 : errno;
        return stamp;
    }
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

}  // namespace vplat
