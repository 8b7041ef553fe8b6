// Start-up and shutdown of the SDL back end, and the millisecond clock.
#include <cstring>
#include <string>

#include "SdlBackend.h"
#include "i_local.h"

namespace vplat {
namespace sdl {
namespace {

class SdlClock final : public Clock {
public:
    uint32_t Milliseconds() override { return SDL_GetTicks(); }
};

SdlClock theClock;
std::string videoInitError;
bool sdlStarted = false;

// With no display at all SDL quietly falls back to a driver that shows
// nothing; the game would then run unseen and never end.  Those drivers
// count only when asked for by name (as the tests do).
bool RealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    return !driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
}

}  // namespace

const char* VideoInitError() { return videoInitError.c_str(); }

}  // namespace sdl

Backend MakeSdlBackend() {
    using namespace sdl;
    // Pads keep working while another window has the focus; whether the game
    // reads them then is the input component's business, not SDL's.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A failing video start is reported by Video::Open, where the caller
    // expects it; the clock, sound and music work without it.
    {
        QuietStderr quiet;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_JOYSTICK |
                     SDL_INIT_GAMECONTROLLER) != 0) {
            videoInitError = SDL_GetError();
            SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS);
        }
    }
    if (videoInitError.empty() && !RealDisplay()) {
        videoInitError = "no usable X11 or Wayland display";
    }
    sdlStarted = true;
    SetUpInput();
    if (OpenAudioDevice()) SetUpMusic();

    Backend b;
    b.clock = &theClock;
    b.video = &TheVideo();
    b.input = &TheInput();
    b.audio = &TheAudio();
    b.music = &TheMusic();
    return b;
}

void ShutdownSdlBackend() {
    using namespace sdl;
    if (!sdlStarted) return;
    ShutDownMusic();
    CloseAudioDevice();
    ShutDownInput();
    ShutDownVideo();
    SDL_Quit();
    sdlStarted = false;
    videoInitError.clear();
}

}  // namespace vplat
