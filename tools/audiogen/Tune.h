// The game's music: an original up-tempo piece in A minor, arranged for
// General MIDI (lead, strings, arpeggio, bass, drums) and written as a type 1
// Standard MIDI File.
#pragma once

#include <cstdint>
#include <vector>

namespace audiogen {

// Throws std::runtime_error if the written score does not add up (a bar
// count that does not match the melody, an unreadable note).
std::vector<std::uint8_t> ComposeTune();

}  // namespace audiogen
