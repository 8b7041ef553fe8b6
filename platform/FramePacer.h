// How the end of a frame is waited for.
//
// The wait ends at the first reading `now` of the millisecond clock with
// now - last >= interval (differences modulo 2^32), and a late frame is not
// made up.  With the sleeping pacing the time before that is slept on the
// clock's microsecond reading until shortly before the interval ends, in a
// long sleep and a short one, and only the last stretch is spent reading the
// clock; the spinning pacing reads it all the time.  A clock that cannot be
// slept on is always spun on, so the headless runner reads its virtual clock
// exactly as before.
#pragma once

#include <cstdint>

#include "Backend.h"
#include "HostOptions.h"

namespace vplat {

// How long before the interval's end the long sleep stops: it covers the
// system's wake-up latency after a sleep of most of a frame.  A short sleep
// then goes on to FinalMarginUs before the end, where the polling starts:
// a sleep of a few hundred microseconds wakes far more punctually than one
// of 19 ms (docs/performance.md has the figures).
constexpr uint32_t WakeMarginUs = 400;
constexpr uint32_t FinalMarginUs = 100;

// A machine whose cores are all busy wakes a sleeper late, often by more
// than the margins.  The polling then starts as long before the end as all
// but the WakeHistory::Uncovered latest long sleeps of the last five
// seconds needed, plus FinalMarginUs, with no short sleep, as long as that
// is more than the usual margins.  So the margins cover about 99 % of the
// wake-ups of the moment, which is what keeps the frame intervals' 99th
// percentile: a frame whose wake-up came later ends late by the excess.
// A busy machine wakes that late many times in five seconds; an idle one
// wakes from its deep idle states that late only a few times a minute,
// too few to cost it any polling.  A wake-up too late for
// BusyMarginLimitUs to have covered is left out, so the polling never
// starts earlier than that.
constexpr uint32_t BusyMarginLimitUs = 2000;

// How late the long sleeps of the last five seconds of frames woke.
class WakeHistory {
public:
    static constexpr int Frames = 250;
    static constexpr int Uncovered = 2;
    void Add(uint32_t lateUs);
    // The lateness that all but the Uncovered latest wake-ups stayed within.
    uint32_t Covered() const;

private:
    uint32_t late_[Frames] = {};
    int next_ = 0;
};

// The wait itself, on a given clock, with the wake-ups of the waits before
// it (none: a wait on its own); returns the reading that ended it.
uint32_t PaceWait(Clock& clock, uint32_t last, uint32_t interval, Pacing pacing,
                  WakeHistory& history);
uint32_t PaceWait(Clock& clock, uint32_t last, uint32_t interval, Pacing pacing);

// The game's frame wait on the back end's clock with the player's pacing.
// After RestartFrameClock the next wait is measured from that moment instead
// of from `last`, so the first frame after a pause is not hurried.
uint32_t WaitForFrameEnd(uint32_t last, uint32_t interval);
void RestartFrameClock();
// The same end without waiting: one reading of the clock; true, with that
// reading in `now`, once the wait would have ended on it.
bool FrameEndReached(uint32_t last, uint32_t interval, uint32_t& now);

}  // namespace vplat
