// The page's clock: the scheduled moment of the frame the page is running,
// 20 ms after the one before, so the frame's end the step looks for has
// come exactly when the page runs it (the animation frames themselves come
// every 16.7 ms, and reading them would run the game at 30 frames a second).
// Should anything spin on the clock within one step, each reading past the
// first many moves it on by a millisecond, as the headless clock does, so
// no loop can hold the page.
#include "WebBackend.h"
#include "WebLocal.h"

namespace vplat::web {
namespace {

// Readings a step may take before the clock starts moving by itself.
constexpr int StillReadings = 1000;

class WebClock final : public Clock {
public:
    uint32_t Milliseconds() override {
        if (readings_++ >= StillReadings) ++now_;
        return now_;
    }
    void Begin(uint32_t scheduled) {
        // Never backwards: a step that moved the clock on keeps that time.
        if (int32_t(scheduled - now_) > 0) now_ = scheduled;
        readings_ = 0;
    }

private:
    uint32_t now_ = 0;
    int readings_ = 0;
};

WebClock theClock;

}  // namespace

void BeginStep(uint32_t scheduledMs) { theClock.Begin(scheduledMs); }
Clock& TheClock() { return theClock; }

}  // namespace vplat::web
