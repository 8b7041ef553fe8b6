// The frame wait: a long sleep up to a margin before the interval's end and a
// short one closer to it, then reading the clock until the interval has passed.
#include "FramePacer.h"

#include <cstdint>

#include "FrameTimes.h"

namespace vplat {

namespace {

bool restartPending = false;
uint32_t restartTick = 0;
WakeHistory gameWakes;

struct Margins {
    uint32_t longUs, shortUs;  // shortUs 0: no short sleep
};

Margins MarginsFor(const WakeHistory& history) {
    const uint32_t late = history.Covered();
    if (late + FinalMarginUs <= WakeMarginUs) return {WakeMarginUs, FinalMarginUs};
    return {late + FinalMarginUs, 0};  // at most the limit: later wake-ups are left out
}

// Sleeps until a margin before the moment the millisecond reading becomes
// last + interval, then on to the short margin before it; each sleep only
// when that moment is further away than its margin.
void SleepMostOfTheWait(Clock& clock, uint32_t last, uint32_t interval, WakeHistory& history) {
    uint64_t us = 0;
    if (!clock.Microseconds(us)) return;
    const uint32_t elapsed = uint32_t(us / 1000) - last;
    if (elapsed >= interval) return;
    // The reading steps to last + interval at the start of that millisecond.
    const uint64_t endUs = (us / 1000 + (interval - elapsed)) * 1000;
    const Margins margins = MarginsFor(history);
    if (endUs - us > margins.longUs) {
        const uint64_t target = endUs - margins.longUs;
        clock.SleepUntil(target);
        if (!clock.Microseconds(us)) return;
        // A wake-up later than the limit could not have been covered: it
        // is not worth five seconds of the longest polling.
        const uint64_t late = us > target ? us - target : 0;
        history.Add(late + FinalMarginUs <= BusyMarginLimitUs ? uint32_t(late) : 0);
    }
    if (margins.shortUs == 0 || us >= endUs) return;
    if (endUs - us > margins.shortUs) clock.SleepUntil(endUs - margins.shortUs);
}

}  // namespace

void WakeHistory::Add(uint32_t lateUs) {
    late_[next_] = lateUs;
    next_ = (next_ + 1) % Frames;
}

uint32_t WakeHistory::Covered() const {
    // The Uncovered + 1 latest, kept in descending order.
    uint32_t latest[Uncovered + 1] = {};
    for (uint32_t late : late_) {
        for (int i = 0; i <= Uncovered; ++i) {
            if (late <= latest[i]) continue;
            for (int j = Uncovered; j > i; --j) latest[j] = latest[j - 1];
            latest[i] = late;
            break;
        }
    }
    return latest[Uncovered];
}

uint32_t PaceWait(Clock& clock, uint32_t last, uint32_t interval, Pacing pacing,
                  WakeHistory& history) {
    uint32_t now = clock.Milliseconds();
    if (now - last >= interval) return now;
    if (pacing == Pacing::Sleep) {
        SleepMostOfTheWait(clock, last, interval, history);
        now = clock.Milliseconds();
    }
    while (now - last < interval) now = clock.Milliseconds();
    return now;
}

uint32_t PaceWait(Clock& clock, uint32_t last, uint32_t interval, Pacing pacing) {
    WakeHistory none;
    return PaceWait(clock, last, interval, pacing, none);
}

uint32_t WaitForFrameEnd(uint32_t last, uint32_t interval) {
    Clock& clock = *CurrentBackend().clock;
    if (restartPending) {
        restartPending = false;
        last = restartTick;
    }
    const uint32_t now = PaceWait(clock, last, interval, Options().pacing, gameWakes);
    RecordFrameTime(clock, now);
    return now;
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

}  // namespace vplat
