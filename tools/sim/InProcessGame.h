// The game started in this process on the headless back end, exactly as
// vantorel-sim starts it, so that the sim, the tests and the benchmarks run
// one and the same start-up; and counts of the sprite slots of a range.
#pragma once

#include <cstdint>

#include "headless/Headless.h"
#include "sprsystem_slots.h"

namespace sim {

// Installs the headless back end with `script` and runs the game's whole
// start-up (the application object and the main form's creation) in the
// current directory.  Returns the back end, to read what was played.
// `beforeStartUp`, when given, runs once the back end is installed (to put
// something between it and the game).
vplat::HeadlessBackend& StartGame(const vplat::Script& script, void (*beforeStartUp)() = nullptr);

// The game's shutdown: the main form is destroyed (the ranking is saved).
void StopGame();

// How many slots of `range` are in use (slot records), and how many are
// visible (sprite registers).
int32_t UsedSlots(SlotRange range);
int32_t VisibleSlots(SlotRange range);

}  // namespace sim
