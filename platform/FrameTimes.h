// The frame-time log asked for with --frame-times FILE: for every frame, its
// number and the monotonic time in microseconds at which its end-of-frame
// wait ended.  Kept in memory during the run (the frame does no file work)
// and written whole at exit.
#pragma once

#include <cstdint>

#include "Backend.h"

namespace vplat {

// Called by the frame wait as it ends; does nothing unless a log was asked
// for.  Wait 0 is the start-up sample, wait n ends frame n.
void RecordFrameTime(Clock& clock, uint32_t reading);

// Writes the log to Options().frameTimesPath, complete or not at all and
// never over an existing file: a name already taken gets ".1", ".2", ...
// appended.  Says on standard error where it went, or why it did not;
// nothing when no log was asked for.
void SaveFrameTimes();

// Empties the log, as the program starts with it: for a second log in one
// process (the tests write several).
void ClearFrameTimes();

}  // namespace vplat
