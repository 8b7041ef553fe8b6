/* Preloaded into the game to stop it at a chosen step of writing
 * ranking.txt, so that a test can kill it exactly there:
 *
 *   VANTOREL_STOP_AT=STEP   stop (SIGSTOP to itself) at STEP
 *   VANTOREL_SLOW_SAVE=MS   sleep MS milliseconds at every step instead
 *
 * The steps, in the order a save goes through them:
 *   created      ranking.txt.tmp has just been opened, still empty
 *   half-written half of the text has reached the file
 *   written      all of it has reached the file, not yet synced
 *   synced       the file is synced, not yet closed
 *   closed       the file is closed, not yet renamed
 *   renamed      ranking.txt.tmp has just been renamed to ranking.txt
 *
 * Only the temporary file's calls are touched; everything else passes
 * straight to the C library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static FILE* tempFile;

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
    return strcmp(slash ? slash + 1 : path, "ranking.txt.tmp") == 0;
}

static void Step(const char* step) {
    const char* stopAt = getenv("VANTOREL_STOP_AT");
    const char* slow = getenv("VANTOREL_SLOW_SAVE");
    if (stopAt && strcmp(stopAt, step) == 0) raise(SIGSTOP);
    if (slow) {
        const long ms = atol(slow);
        struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
        nanosleep(&t, NULL);
    }
}

static FILE* OpenAndWatch(const char* name, const char* path, const char* mode) {
    FILE* (*real)(const char*, const char*) = (FILE * (*)(const char*, const char*)) Next(name);
    FILE* f = real(path, mode);
    if (f && IsTempName(path)) {
        tempFile = f;
        Step("created");
    }
    return f;
}

FILE* fopen(const char* path, const char* mode) { return OpenAndWatch("fopen", path, mode); }
FILE* fopen64(const char* path, const char* mode) { return OpenAndWatch("fopen64", path, mode); }

size_t fwrite(const void* data, size_t size, size_t count, FILE* f) {
    size_t (*real)(const void*, size_t, size_t, FILE*) =
        (size_t(*)(const void*, size_t, size_t, FILE*))Next("fwrite");
    if (f != tempFile || size != 1 || count < 2) return real(data, size, count, f);
    /* Half, pushed to the file, then the rest: a kill in between leaves a
     * temporary file that is cut in the middle of a line. */
    const size_t half = count / 2;
    size_t done = real(data, 1, half, f);
    fflush(f);
    Step("half-written");
    if (done == half) done += real((const char*)data + half, 1, count - half, f);
    return done;
}

int fsync(int fd) {
    int (*real)(int) = (int (*)(int))Next("fsync");
    const int watched = tempFile && fd == fileno(tempFile);
    if (watched) Step("written");
    const int result = real(fd);
    if (watched) Step("synced");
    return result;
}

int fclose(FILE* f) {
    int (*real)(FILE*) = (int (*)(FILE*))Next("fclose");
    const int watched = f == tempFile;
    const int result = real(f);
    if (watched) {
        tempFile = NULL;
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
