// The frame wait: a sleep up to a margin before the interval's end, then
// reading the clock until the interval has passed.
#include "FramePacer.h"

#include "FrameTimes.h"

namespace vplat {

namespace {

bool restartPending = false;
uint32_t restartTick = 0;

// Sleeps until `marginUs` before the moment the millisecond reading becomes
// last + interval, when that moment is further away than the margin.
void SleepMostOfTheWait(Clock& clock, uint32_t last, uint32_t interval, uint32_t marginUs) {
    uint64_t us = 0;
    if (!clock.Microseconds(us)) return;
    const uint32_t elapsed = uint32_t(us / 1000) - last;
    if (elapsed >= interval) return;
    // The reading steps to last + interval at the start of that millisecond.
    const uint64_t endUs = (us / 1000 + (interval - elapsed)) * 1000;
    if (endUs - us > marginUs) clock.SleepUntil(endUs - marginUs);
}

}  // namespace

uint32_t PaceWait(Clock& clock, uint32_t last, uint32_t interval, Pacing pacing,
                  uint32_t marginUs) {
    uint32_t now = clock.Milliseconds();
    if (now - last >= interval) return now;
    if (pacing == Pacing::Sleep) {
        SleepMostOfTheWait(clock, last, interval, marginUs);
        now = clock.Milliseconds();
    }
    while (now - last < interval) now = clock.Milliseconds();
    return now;
}

uint32_t WaitForFrameEnd(uint32_t last, uint32_t interval) {
    Clock& clock = *CurrentBackend().clock;
    if (restartPending) {
        restartPending = false;
        last = restartTick;
    }
    const uint32_t now = PaceWait(clock, last, interval, Options().pacing);
    RecordFrameTime(clock, now);
    return now;
}

void RestartFrameClock() {
    restartTick = CurrentBackend().clock->Milliseconds();
    restartPending = true;
}

}  // namespace vplat
