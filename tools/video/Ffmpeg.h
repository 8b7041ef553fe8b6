// The ffmpeg program as an encoder: started with an argument list (never
// through a shell, so no file name can change what it does), fed on its
// standard input, and waited for.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace video {

class Ffmpeg {
public:
    Ffmpeg() = default;
    Ffmpeg(const Ffmpeg&) = delete;
    Ffmpeg& operator=(const Ffmpeg&) = delete;
    ~Ffmpeg();

    // Starts `ffmpeg args...` with a pipe on its standard input when
    // `feed` is true (else /dev/null).  False with the reason in `why`
    // ("ffmpeg is not installed" when the program is not found).
    bool Start(const std::vector<std::string>& args, bool feed, std::string& why);
    // Writes all of `len` bytes; false once ffmpeg has gone away.
    bool Write(const void* data, size_t len);
    // Closes its input and waits; false with the reason when it failed.
    bool Finish(std::string& why);

private:
    pid_t pid_ = -1;
    int input_ = -1;
};

}  // namespace video
