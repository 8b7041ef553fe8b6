// Loudness as broadcast meters measure it: K-weighting (a high shelf for
// the head, a high-pass below 38 Hz), mean square summed over the two
// channels, in LUFS.
#pragma once

#include <vector>

#include "capture.h"

namespace audiomeasure {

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
