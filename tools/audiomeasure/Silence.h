// Stretches of silence in a capture: what a listener hears as a hole.
#pragma once

#include "Capture.h"

namespace audiomeasure {

// Below -60 dBFS on both channels for every millisecond of the stretch.
constexpr double SilenceBelow = 0.001;

struct Stretch {
    double from = 0, seconds = 0;
};

// The first and last millisecond with sound; {0, 0} for a silent capture.
Stretch SoundingSpan(const Capture& c);
// The longest silence between the first and the last sound of [from, to).
Stretch LongestSilence(const Capture& c, double from, double to);

}  // namespace audiomeasure
