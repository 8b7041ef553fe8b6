// Counts heap allocations, frees and file opens made by the main thread
// while armed, with the call stacks of the first few.  The counting
// operator new/delete, malloc family and open/fopen family are defined in
// alloc_hooks.cpp and replace the library's for the whole test binary;
// unarmed they cost one flag test.
#pragma once

#include <cstdint>
#include <string>

namespace probe {

enum Event { Alloc, Free, Open, EventCount };

// Starts counting from zero on the calling thread.
void Arm();
// Stops counting; the counts stay readable.
void Disarm();
// Counts again after a Disarm, adding to the counts so far.
void Resume();

// Events seen while armed, in total and by the game state current at the
// time (slot 0 title, 1 ranking, 2 weapon select, 3 play, 4 any other).
int64_t Count(Event e);
int64_t CountInState(Event e, int stateSlot);
int StateSlot(int32_t gameState);

// The first events seen while armed, one line each with a call stack, for a
// failure message.
std::string FirstEvents();

// Whether the malloc family is counted too (not under AddressSanitizer,
// which owns it); operator new and the opens always are.
bool CountsMalloc();

}  // namespace probe
