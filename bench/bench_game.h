// The game started in-process on the headless back end, for the
// benchmarks: a scratch folder that links the built data, scripted keys,
// and counts of what is on screen.
#pragma once

#include <cstdint>
#include <string>

#include "InProcessGame.h"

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

// The slot counts of the in-process game.
using sim::UsedSlots;
using sim::VisibleSlots;

}  // namespace bench
