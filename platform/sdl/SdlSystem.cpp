// Start-up and shutdown of the SDL back end, and the millisecond clock.
#include <signal.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "SdlBackend.h"
#include "SdlLocal.h"

namespace vplat {
namespace sdl {
namespace {

// The monotonic clock counted from the back end's start.  Its own reading
// rather than SDL's tick count, so that the sleeping pacing knows the
// microsecond at which the millisecond reading steps.
class SdlClock final : public Clock {
public:
    void Start() {
        // The kernel may otherwise wake a sleep up to 50 us late on purpose,
        // to batch wake-ups; the pacing's margin is measured without it.
        prctl(PR_SET_TIMERSLACK, 1000UL);
        start_ = SinceBoot();
    }
    uint32_t Milliseconds() override { return uint32_t((SinceBoot() - start_) / 1000000); }
    bool Microseconds(uint64_t& us) override {
        us = (SinceBoot() - start_) / 1000;
        return true;
    }
    void SleepUntil(uint64_t us) override {
        const uint64_t ns = start_ + us * 1000;
        const timespec t{time_t(ns / 1000000000), long(ns % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
        }
    }

private:
    static uint64_t SinceBoot() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
    }
    uint64_t start_ = SinceBoot();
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

volatile sig_atomic_t hangUp = 0;

void NoteHangUp(int) { hangUp = 1; }

// SDL turns SIGINT and SIGTERM into a quit event (when nobody else handles
// them), so that the game ends normally and saves; a hang-up, which ends a
// logout or a closed terminal, gets the same.  A hang-up that is ignored
// (nohup) stays ignored.
void HandleHangUpAsQuit() {
    struct sigaction old;
    if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
    struct sigaction action = {};
    action.sa_handler = NoteHangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

const char* VideoInitError() { return videoInitError.c_str(); }
bool TakeHangUp() {
    if (hangUp == 0) return false;
    hangUp = 0;
    return true;
}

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
    HandleHangUpAsQuit();
    sdlStarted = true;
    SetUpInput();
    if (OpenAudioDevice()) SetUpMusic();

    theClock.Start();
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
