// The frame wait: a long sleep up to a margin before the interval's end and a
// short one closer to it, then reading the clock until the interval has passed.
#include "FramePacer.h"

#include "FrameTimes.h"

namespace vplat {

namespace {

bool restartPending = false;
uint32_t restartTick = 0;

// Sleeps until `marginUs` before the moment the millisecond reading becomes
// last + interval, then on to `finalMarginUs` before it; each sleep only
// when that moment is further away than its margin.
void SleepMostOfTheWait(Clock& clock, uint32_t last, uint32_t interval, uint32_t marginUs,
                        uint32_t finalMarginUs) {
    uint64_t us = 0;
    if (!clock.Microseconds(us)) return;
    const uint32_t elapsed = uint32_t(us / 1000) - last;
    if (elapsed >= interval) return;
    // The reading steps to last + interval at the start of that millisecond.
    const uint64_t endUs = (us / 1000 + (interval - elapsed)) * 1000;
    for (const uint32_t margin : {marginUs, finalMarginUs}) {
        if (endUs - us > margin) clock.SleepUntil(endUs - margin);
        if (!clock.Microseconds(us) || us >= endUs) return;
    }
}

}  // namespace

uint32_t PaceWait(Clock& clock, uint32_t last, uint32_t interval, Pacing pacing,
                  uint32_t marginUs, uint32_t finalMarginUs) {
    uint32_t now = clock.Milliseconds();
    if (now - last >= interval) return now;
    if (pacing == Pacing::Sleep) {
        SleepMostOfTheWait(clock, last, interval, marginUs, finalMarginUs);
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
