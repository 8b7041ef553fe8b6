// flock with a bounded wait: a non-blocking try every few milliseconds
// until the time runs out.  See FileLock.h.
#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace vplat {
namespace {

constexpr int RetryMilliseconds = 5;

void Pause(int milliseconds) {
    struct timespec t = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

}  // namespace

ExclusiveFileLock::Outcome ExclusiveFileLock::Take(const char* lockPath, int waitMilliseconds, char* why,
                             size_t whyLength) {
    Release();
    int fd;
    do fd = open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    // A lock file that is there but not ours to write still locks.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        do fd = open(lockPath, O_RDONLY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
    }
    if (fd < 0) {
        std::snprintf(why, whyLength, "cannot open the lock file %s (%s)", lockPath,
                      std::strerror(errno));
        return Failed;
    }
    for (int waited = 0;; waited += RetryMilliseconds) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return Taken;
        }
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) || waited >= waitMilliseconds) {
            close(fd);
            if (error == EWOULDBLOCK) {
                std::snprintf(why, whyLength, "another session held the lock %s for over %d ms",
                              lockPath, waitMilliseconds);
                return TimedOut;
            }
            std::snprintf(why, whyLength, "cannot lock %s (%s)", lockPath, std::strerror(error));
            return Failed;
        }
        Pause(RetryMilliseconds);
    }
}

void ExclusiveFileLock::Release() {
    if (fd_ < 0) return;
    close(fd_);  // closing the only descriptor drops the flock
    fd_ = -1;
}

}  // namespace vplat
