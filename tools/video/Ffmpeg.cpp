#include "Ffmpeg.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace video {

Ffmpeg::~Ffmpeg() {
    std::string ignored;
    if (pid_ > 0) Finish(ignored);
}

bool Ffmpeg::Start(const std::vector<std::string>& args, bool feed, std::string& why) {
    int fds[2] = {-1, -1};
    if (feed && pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    // Whole pictures per write: fewer switches between us and the encoder.
    if (feed) fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    // A dead encoder shows as a failed write, not as a signal that ends us.
    signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (feed) posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("ffmpeg"));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int err = posix_spawnp(&pid_, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (feed) close(fds[0]);
    if (err != 0) {
        pid_ = -1;
        if (feed) close(fds[1]);
        why = err == ENOENT ? "ffmpeg is not installed (no ffmpeg program on PATH)"
                            : std::string("cannot start ffmpeg: ") + std::strerror(err);
        return false;
    }
    input_ = feed ? fds[1] : -1;
    return true;
}

bool Ffmpeg::Write(const void* data, size_t len) {
    const char* p = static_cast<const char*>(data);
    while (len > 0) {
        const ssize_t n = write(input_, p, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

bool Ffmpeg::Finish(std::string& why) {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ <= 0) return false;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    why = WIFEXITED(status) ? "ffmpeg failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                            : "ffmpeg was killed";
    return false;
}

}  // namespace video
