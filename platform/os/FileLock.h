// An exclusive advisory lock (flock) on a small lock file, taken with a
// bounded wait: sessions that share a folder take it around their
// read-merge-write of a shared file, so their writes come one after the
// other.  Readers that do not lock are never blocked.  The lock goes with
// the object, and with the process if it dies.
#pragma once

#include <cstddef>

namespace vplat {

class ExclusiveFileLock {
public:
    ExclusiveFileLock() = default;
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
    ~ExclusiveFileLock() { Release(); }

    enum Outcome {
        Taken,
        TimedOut,  // another holder kept it all the wait
        Failed,    // the lock file cannot be opened or locked (a read-only folder)
    };
    // Opens `lockPath` (creating it, empty, if it is missing) and waits at
    // most `waitMilliseconds` for the lock.  Unless Taken, `why` gets one
    // sentence (no prefix) and nothing is held.
    Outcome Take(const char* lockPath, int waitMilliseconds, char* why, size_t whyLength);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace vplat
