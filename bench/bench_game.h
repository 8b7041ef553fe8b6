// The game started in-process on the headless back end, for the
// benchmarks: a scratch folder that links the built data, scripted keys,
// and counts of what is on screen.
#pragma once

#include <cstdint>
#include <string>

#include "headless/Headless.h"
#include "sprsystem_slots.h"

namespace bench {

// Starts the game once (the real start-up in a scratch folder); later calls
// do nothing.  Returns the scratch folder.
const std::string& StartGame();

// Destroys the running game (its shutdown runs) and starts it again;
// returns the start-up time in nanoseconds.  The shutdown is not timed.
int64_t RestartGame();

// Installs the headless back end with `polls` polls of the given keys held,
// for frames driven directly through the frame routine.
void HoldKeys(std::initializer_list<vplat::Key> keys, int64_t polls = int64_t{1} << 40);

// A fresh, empty folder under the temporary directory.
std::string MakeScratchDir(const std::string& tag);

// The number of visible sprite slots in a range.
int32_t VisibleSlots(SlotRange range);

// The number of slots in use (slot records) in a range.
int32_t UsedSlots(SlotRange range);

}  // namespace bench
