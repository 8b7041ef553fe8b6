/*
 * Runs ffmpeg as a child process and feeds it through up to two pipes. Start makes the pipes and
 * keeps only their write ends, in input_; data then goes in through Write, Lend or WriteSome, and
 * Finish closes the pipes, waits for the child and reports how it ended. The write ends don't
 * block, so Write and Lend wait in poll() when a pipe is full, while WriteSome returns at once.
 * pid_ is above 0 only between a successful Start and Finish, and the destructor relies on that.
 */
#include "Ffmpeg.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace video {

namespace {

// Whole pictures per write where the system allows: fewer switches between
// us and the encoder.
constexpr int PipeSize = 1 << 20;

// Waits until `fd` takes bytes again; false once its reader has gone.
bool WaitWritable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    while (poll(&p, 1, -1) < 0)
        if (errno != EINTR) return false;
    return (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

}  // namespace

Ffmpeg::~Ffmpeg() {
    std::string ignored;
    if (pid_ > 0) Finish(ignored);
}

bool Ffmpeg::Start(const std::vector<std::string>& args, int feeds, std::string& why) {
    int fds[2][2] = {{-1, -1}, {-1, -1}};
    for (int f = 0; f < feeds; ++f) {
        // Close-on-exec keeps the child from inheriting the write ends; holding one itself, ffmpeg
        // would never see the end of its input.
        if (pipe2(fds[f], O_CLOEXEC) != 0) {
            why = std::string("cannot make a pipe: ") + std::strerror(errno);
            for (int g = 0; g < f; ++g) close(fds[g][0]), close(fds[g][1]);
            return false;
        }
        fcntl(fds[f][1], F_SETPIPE_SZ, PipeSize);
        // The kernel may refuse the size asked for, so the real one is read back.
        const int size = fcntl(fds[f][1], F_GETPIPE_SZ);
        capacity_[f] = size > 0 ? static_cast<size_t>(size) : 65536;
        // Our ends never block: a full pipe is waited for in poll(), and the
        // sound can be offered without waiting while the pictures wait.
        fcntl(fds[f][1], F_SETFL, O_NONBLOCK);
    }
    // A dead encoder shows as a failed write, not as a signal that ends us.
    signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 0 is set first: the pictures' read end may itself be number 3, which the sound's
    // dup2 then replaces.
    if (feeds > 0) posix_spawn_file_actions_adddup2(&actions, fds[0][0], 0);
    else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (feeds > 1) posix_spawn_file_actions_adddup2(&actions, fds[1][0], 3);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("ffmpeg"));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int err = posix_spawnp(&pid_, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copies of the read ends closed, ffmpeg holds the only ones, and its exit turns our
    // writes into errors.
    for (int f = 0; f < feeds; ++f) close(fds[f][0]);
    if (err != 0) {
        // A failed spawn leaves pid_ unspecified; -1 keeps the destructor from waiting for a child
        // that isn't there.
        pid_ = -1;
        for (int f = 0; f < feeds; ++f) close(fds[f][1]);
        why = err == ENOENT ? "ffmpeg is not installed (no ffmpeg program on PATH)"
                            : std::string("cannot start ffmpeg: ") + std::strerror(err);
        return false;
    }
    for (int f = 0; f < feeds; ++f) input_[f] = fds[f][1];
    return true;
}

ssize_t Ffmpeg::WriteSome(Feed feed, const void* data, size_t len) {
    for (;;) {
        const ssize_t n = write(input_[feed], data, len);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        return errno == EAGAIN ? 0 : -1;
    }
}

bool Ffmpeg::Write(Feed feed, const void* data, size_t len) {
    const char* p = static_cast<const char*>(data);
    while (len > 0) {
        const ssize_t n = WriteSome(feed, p, len);
        if (n < 0 || (n == 0 && !WaitWritable(input_[feed]))) return false;
        p += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

bool Ffmpeg::Lend(Feed feed, const void* data, size_t len) {
#ifdef __linux__
    const char* p = static_cast<const char*>(data);
    while (len > 0 && lendable_) {
        iovec v{const_cast<char*>(p), len};
        const ssize_t n = vmsplice(input_[feed], &v, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            if (!WaitWritable(input_[feed])) return false;
            continue;
        }
        if (n < 0 && (errno == EINVAL || errno == ENOSYS)) {
            lendable_ = false;  // a system without it: copy instead
            break;
        }
        if (n <= 0) return false;
        p += n;
        len -= static_cast<size_t>(n);
    }
    // When lending stops being possible partway, Write copies the rest, from p on.
    return len == 0 || Write(feed, p, len);
#else
    return Write(feed, data, len);
#endif
}

void Ffmpeg::Close(Feed feed) {
    if (input_[feed] >= 0) close(input_[feed]);
    input_[feed] = -1;
}

bool Ffmpeg::Finish(std::string& why) {
    // Closed before waiting: ffmpeg may read until its input ends, so waitpid could otherwise wait
    // for ever.
    Close(Pictures);
    Close(Sound);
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
