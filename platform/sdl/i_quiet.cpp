// Standard error pointed away while SDL starts a device.  The libraries
// under SDL (ALSA, Wayland, FluidSynth) print lines of their own when a
// sound card or a display is missing; SDL_GetError already holds the
// reason, which the game reports in its own one line.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "i_local.h"

namespace vplat::sdl {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) dup2(null, STDERR_FILENO);
    close(null);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

}  // namespace vplat::sdl
