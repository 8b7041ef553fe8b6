// The frame wait: a long sleep up to a margin before the interval's end and a
// short one closer to it, then reading the clock until the interval has passed.
#include "FramePacer.h"

#include <cstdint>

#include "FrameTimes.h"

namespace vplat {

namespace {

bool restartPending = false;
uint32_t restartTick = 0;

// Sleeps until a margin before the moment the millisecond reading becomes
// last + interval, then on to the short margin before it; each sleep only
// when that moment is further away than its margin.  Returns whether it
// slept at all.
bool SleepMostOfTheWait(Clock& clock, uint32_t last, uint32_t interval) {
    uint64_t us = 0;
    if (!clock.Microseconds(us)) return false;
    const uint32_t elapsed = uint32_t(us / 1000) - last;
    if (elapsed >= interval) return false;
    // The reading steps to last + interval at the start of that millisecond.
    const uint64_t endUs = (us / 1000 + (interval - elapsed)) * 1000;
    bool slept = false;
    if (endUs - us > WakeMarginUs) {
        clock.SleepUntil(endUs - WakeMarginUs);
        slept = true;
        if (!clock.Microseconds(us)) return slept;
    }
    if (us >= endUs || endUs - us <= FinalMarginUs) return slept;
    clock.SleepUntil(endUs - FinalMarginUs);
    return true;
}

}  // namespace

WaitEnd PaceWait(Clock& clock, uint32_t last, uint32_t interval, Pacing pacing) {
    uint32_t now = clock.Milliseconds();
    if (now - last >= interval) return {now, now};  // the frame itself was late
    const bool slept = pacing == Pacing::Sleep && SleepMostOfTheWait(clock, last, interval);
    if (slept) now = clock.Milliseconds();
    while (now - last < interval) now = clock.Milliseconds();
    const uint32_t end = last + interval;
    if (slept && now - end < interval) return {now, end};
    return {now, now};
}

uint32_t WaitForFrameEnd(uint32_t last, uint32_t interval) {
    Clock& clock = *CurrentBackend().clock;
    if (restartPending) {
        restartPending = false;
        last = restartTick;
    }
    const WaitEnd end = PaceWait(clock, last, interval, Options().pacing);
    RecordFrameTime(clock, end.reading);
    return end.next;
}

bool FrameEndReached(uint32_t last, uint32_t interval, uint32_t& now) {
    Clock& clock = *CurrentBackend().clock;
    if (restartPending) last = restartTick;
    now = clock.Milliseconds();
    if (now - last < interval) return false;
    restartPending = false;
    RecordFrameTime(clock, now);
    return true;
}

void RestartFrameClock() {
    restartTick = CurrentBackend().clock->Milliseconds();
    restartPending = true;
}

void ForgetFrameClockRestart() { restartPending = false; }

}  // namespace vplat
