// Loudness as broadcast meters measure it (ITU-R BS.1770): K-weighting (a
// high shelf for the head, the RLB high-pass below 38 Hz), mean square
// summed over the two channels, in LUFS.  A full-scale 1 kHz sine in one
// channel reads -3.01 LUFS.
#pragma once

#include <array>
#include <vector>

#include "Capture.h"

namespace audiomeasure {

struct BiquadCoefficients {
    double b0, b1, b2, a1, a2;  // a0 is 1
};

// The shelf, then the high-pass, designed for `rate` Hz: at 48000 the
// standard's own table, at other rates the same analogue response.
std::array<BiquadCoefficients, 2> KWeighting(int rate);

// Loudness of windows of `windowSeconds`, one every `hopSeconds`.
std::vector<double> WindowLoudness(const Capture& c, double windowSeconds, double hopSeconds);
// Loudest 400 ms window (momentary maximum): how loud a short effect is heard.
double MomentaryMax(const Capture& c);
// 3-second windows (short-term loudness), one every 100 ms.
std::vector<double> ShortTerm(const Capture& c);
// Gated loudness of the whole capture: 400 ms blocks, 75 % overlap, blocks
// under -70 LUFS and then under the mean minus 10 LU left out.
double Integrated(const Capture& c);

}  // namespace audiomeasure
