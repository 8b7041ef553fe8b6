// How long a Standard MIDI File plays: the time of its last event, through
// its tempo changes.  The music player uses it to tell when the tune is over
// while the synthesiser is still ringing out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vplat {

// Seconds from the start to the last event of any track (its end-of-track
// mark included); negative when the file is not one this reader can time
// (damaged, cut short, or timed in SMPTE frames).
double MidiFileSeconds(const uint8_t* data, size_t size);

}  // namespace vplat
