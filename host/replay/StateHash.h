// A 64-bit digest of the game's whole state, as the state walk visits it
// (the same values the sim's trace shows): FNV-1a over every value as eight
// little-endian bytes, with each record's length before it.  The same state
// gives the same hash on every machine and build.
#pragma once

#include <cstdint>

namespace replay {

uint64_t HashState();

}  // namespace replay
