// Start-up and shutdown of the SDL back end, and the millisecond clock.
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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_JOYSTICK |
                 SDL_INIT_GAMECONTROLLER) != 0) {
        videoInitError = SDL_GetError();
        SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS);
    }
    sdlStarted = true;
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
