/* Preloaded into the game to stop it at a chosen step of writing
 * ranking.txt, so that a test can kill it exactly there:
 *
 *   VANTOREL_STOP_AT=STEP[,STEP...]  stop (SIGSTOP to itself) at the first
 *                           STEP, then at the next one after that, ...
 *   VANTOREL_SLOW_SAVE=MS   sleep MS milliseconds at every step instead
 *   VANTOREL_INTERRUPT_OPEN=1  the first open of ranking.txt fails with
 *                           EINTR, as if a signal had cut it short
 *   VANTOREL_NO_FD_AT_OPEN=1  every free descriptor is taken just before
 *                           each open of ranking.txt and given back after
 *                           it, so that open really fails with EMFILE while
 *                           the rest of the run has descriptors to spare (a
 *                           limit for the whole run would also starve the
 *                           sanitizer runtime, which needs a pipe now and
 *                           then)
 *
 * The steps, in the order a save goes through them:
 *   locking      the lock file ranking.txt.lock is about to be opened
 *   created      the temporary file ranking.txt.tmp-XXXXXX has just been
 *                made, still empty
 *   half-written half of the text has reached the file
 *   written      all of it has reached the file, not yet synced
 *   synced       the file is synced, not yet closed
 *   closed       the file is closed, not yet renamed
 *   renamed      the temporary file has just been renamed to ranking.txt
 *
 * Only the lock file's and the temporary file's calls are touched; everything else passes
 * straight to the C library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

static int tempFd = -1;

static void* Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        fprintf(stderr, "save_stop_shim: no %s to pass on to\n", name);
        abort();
    }
    return f;
}

static int IsTempName(const char* path) {
    const char* slash = strrchr(path, '/');
    return strncmp(slash ? slash + 1 : path, "ranking.txt.tmp-", 16) == 0;
}

static int IsLockName(const char* path) {
    const char* slash = strrchr(path, '/');
    return strcmp(slash ? slash + 1 : path, "ranking.txt.lock") == 0;
}

/* The steps still to stop at, in order, from VANTOREL_STOP_AT. */
static const char* stopsLeft;

static void Step(const char* step) {
    const char* slow = getenv("VANTOREL_SLOW_SAVE");
    if (!stopsLeft) stopsLeft = getenv("VANTOREL_STOP_AT");
    const size_t n = strlen(step);
    if (stopsLeft && strncmp(stopsLeft, step, n) == 0 &&
        (stopsLeft[n] == ',' || stopsLeft[n] == '\0')) {
        stopsLeft += n + (stopsLeft[n] == ',');
        raise(SIGSTOP);
    }
    if (slow) {
        const long ms = atol(slow);
        struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
        nanosleep(&t, NULL);
    }
}

/* Opens `path` with no descriptor free: takes every free one first (the
 * limit bounds how many), then gives them back, keeping the open's errno. */
static int OpenStarved(int (*real)(const char*, int, ...), const char* path, int flags,
                       mode_t mode) {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur > 1 << 20) {
        fprintf(stderr, "save_stop_shim: the descriptor limit is too large to fill\n");
        abort();
    }
    int* taken = malloc(limit.rlim_cur * sizeof *taken);
    if (!taken) abort();
    size_t n = 0;
    int fd = real("/dev/null", O_RDONLY | O_CLOEXEC);
    while (fd >= 0) {
        taken[n++] = fd;
        fd = fcntl(taken[0], F_DUPFD_CLOEXEC, 0);
    }
    if (errno != EMFILE) {
        fprintf(stderr, "save_stop_shim: could not take every descriptor: %s\n", strerror(errno));
        abort();
    }
    const int result = real(path, flags, mode);
    const int saved = errno;
    int (*realClose)(int) = (int (*)(int))Next("close");
    while (n > 0) realClose(taken[--n]);
    free(taken);
    errno = saved;
    return result;
}

static int OpenAndWatch(const char* name, const char* path, int flags, mode_t mode) {
    static int interrupted;
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))Next(name);
    const char* slash = strrchr(path, '/');
    if (IsLockName(path)) Step("locking");
    if (!interrupted && getenv("VANTOREL_INTERRUPT_OPEN") &&
        strcmp(slash ? slash + 1 : path, "ranking.txt") == 0) {
        interrupted = 1;
        errno = EINTR;
        return -1;
    }
    if (getenv("VANTOREL_NO_FD_AT_OPEN") && strcmp(slash ? slash + 1 : path, "ranking.txt") == 0)
        return OpenStarved(real, path, flags, mode);
    return real(path, flags, mode);
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
    va_end(args);
    return OpenAndWatch("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
    va_end(args);
    return OpenAndWatch("open64", path, flags, mode);
}

static int MakeAndWatch(const char* name, char* pattern, int flags) {
    int (*real)(char*, int) = (int (*)(char*, int))Next(name);
    const int fd = real(pattern, flags);
    if (fd >= 0 && IsTempName(pattern)) {
        tempFd = fd;
        Step("created");
    }
    return fd;
}

int mkostemp(char* pattern, int flags) { return MakeAndWatch("mkostemp", pattern, flags); }
int mkostemp64(char* pattern, int flags) { return MakeAndWatch("mkostemp64", pattern, flags); }

ssize_t write(int fd, const void* data, size_t count) {
    ssize_t (*real)(int, const void*, size_t) = (ssize_t(*)(int, const void*, size_t))Next("write");
    if (fd != tempFd || count < 2) return real(fd, data, count);
    /* Half, then the rest: a kill in between leaves a temporary file that
     * is cut in the middle of a line. */
    const size_t half = count / 2;
    ssize_t done = real(fd, data, half);
    if (done != (ssize_t)half) return done;
    Step("half-written");
    const ssize_t rest = real(fd, (const char*)data + half, count - half);
    return rest < 0 ? done : done + rest;
}

int fsync(int fd) {
    int (*real)(int) = (int (*)(int))Next("fsync");
    const int watched = fd == tempFd;
    if (watched) Step("written");
    const int result = real(fd);
    if (watched) Step("synced");
    return result;
}

int close(int fd) {
    int (*real)(int) = (int (*)(int))Next("close");
    const int watched = fd == tempFd;
    const int result = real(fd);
    if (watched) {
        tempFd = -1;
        Step("closed");
    }
    return result;
}

int rename(const char* from, const char* to) {
    int (*real)(const char*, const char*) = (int (*)(const char*, const char*))Next("rename");
    const int result = real(from, to);
    if (result == 0 && IsTempName(from)) Step("renamed");
    return result;
}
