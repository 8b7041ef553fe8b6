// The ffmpeg program as an encoder: started with an argument list (never
// through a shell, so no file name can change what it does), fed through
// pipes, and waited for.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace video {

class Ffmpeg {
public:
    // The pipes ffmpeg can be fed through: its standard input ("pipe:0")
    // and its descriptor 3 ("pipe:3").
    enum Feed { Pictures = 0, Sound = 1 };

    Ffmpeg() = default;
    Ffmpeg(const Ffmpeg&) = delete;
    Ffmpeg& operator=(const Ffmpeg&) = delete;
    ~Ffmpeg();

    // Starts `ffmpeg args...` with `feeds` pipes (0: standard input is
    // /dev/null; 1: Pictures; 2: Pictures and Sound).  False with the
    // reason in `why` ("ffmpeg is not installed" when the program is not
    // found).
    bool Start(const std::vector<std::string>& args, int feeds, std::string& why);
    // Writes all of `len` bytes; false once ffmpeg has gone away.
    bool Write(Feed feed, const void* data, size_t len);
    // Writes all of `len` bytes without copying them where the system can:
    // the pipe holds on to the pages themselves, so the caller must leave
    // them as they are until PipeBytes() more bytes have been lent after
    // them.  Memory lent must start on a page and not share its last page
    // with anything the caller changes meanwhile.
    bool Lend(Feed feed, const void* data, size_t len);
    // Writes what the pipe takes now without waiting; -1 once ffmpeg has
    // gone away.
    ssize_t WriteSome(Feed feed, const void* data, size_t len);
    // How many bytes a pipe holds at most.
    size_t PipeBytes(Feed feed) const { return capacity_[feed]; }
    // Closes one pipe: ffmpeg sees the end of that input.
    void Close(Feed feed);
    // Closes every pipe and waits; false with the reason when it failed.
    bool Finish(std::string& why);

private:
    pid_t pid_ = -1;
    int input_[2] = {-1, -1};
    size_t capacity_[2] = {0, 0};
    bool lendable_ = true;  // the system takes pages into a pipe
};

}  // namespace video
