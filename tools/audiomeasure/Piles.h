// Sounds that start together, laid on the music: the largest sum the
// mixer has to add, whatever moment of the music they land on.
#pragma once

#include <vector>

#include "Capture.h"

namespace audiomeasure {

// The sounds started at the same sample, summed as the mixer adds them.
Capture SumOf(const std::vector<const Capture*>& sounds);
// The largest |music + sound| with the sound started at every sample of
// `music` in turn (it may run past the music's end): exact, not sampled.
double PeakOnMusic(const Capture& music, const Capture& sound);

}  // namespace audiomeasure
