// How long a Standard MIDI File plays: the time of its last event, through
// its tempo changes, and the rule by which the music players (and the
// video's tune) tell from it when the tune is over while the synthesiser is
// still ringing out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vplat {

// Seconds from the start to the last event of any track (its end-of-track
// mark included); negative when the file is not one this reader can time
// (damaged, cut short, or timed in SMPTE frames).
double MidiFileSeconds(const uint8_t* data, size_t size);

// Whether a tune that lasts `seconds` (as MidiFileSeconds times it) is over
// once `played` frames of sound at `rate` a second have been mixed since it
// started.  A tune that cannot be timed (negative seconds) never is by this
// rule: the synthesiser's own answer is then the only one.
bool PlayedPastLastEvent(double seconds, int64_t played, int rate);

}  // namespace vplat
