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

// A sleep that wakes later than its margins is the system's delay, not the
// frame's: the wait then ends at once, but the next one is measured from
// the reading this one should have ended on, so the frame after it is that
// much shorter and the frames keep their 20 ms on average, as the spin's
// do.  A wake-up a whole interval or more past the end is a stall (a frame
// missed, the machine suspended, the process stopped): the next wait is
// measured from the reading it ended on, and nothing is made up.

// What a wait gives back: the reading that ended it, and the one the next
// wait is measured from (the same, except after a late wake-up).
struct WaitEnd {
    uint32_t reading;
    uint32_t next;
};

// The wait itself, on a given clock.
WaitEnd PaceWait(Clock& clock, uint32_t last, uint32_t interval, Pacing pacing);

// The game's frame wait on the back end's clock with the player's pacing;
// returns where the next wait is measured from.  After RestartFrameClock
// the next wait is measured from that moment instead of from `last`, so the
// first frame after a pause is not hurried.
uint32_t WaitForFrameEnd(uint32_t last, uint32_t interval);
void RestartFrameClock();
// Drops a restart no wait has taken yet (a run can end between a resume and
// its next wait): a new run measures its first wait from its own `last`.
void ForgetFrameClockRestart();
// The same end without waiting: one reading of the clock; true, with that
// reading in `now`, once the wait would have ended on it.
bool FrameEndReached(uint32_t last, uint32_t interval, uint32_t& now);

}  // namespace vplat
