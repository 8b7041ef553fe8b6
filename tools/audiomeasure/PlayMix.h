// A whole game heard as a player hears it: how loud the play is against the
// tune alone second by second, and which effect carries how much of the
// effects' energy, from the starts each frame's audio service made.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Capture.h"

namespace audiomeasure {

constexpr int EffectCount = 12;
constexpr int SamplesPerFrame = Rate / 50;

// Channels started by each frame, read from a state trace's "sounds" lists
// (the line of frame k at index k).  Empty when the file cannot be read.
std::vector<std::vector<int>> StartsOfTrace(const std::string& path);

struct EffectShare {
    int starts = 0;
    double energy = 0;  // sum of squares of what was heard before a restart cut it
};
// Each start plays its wave from the first sample until it ends or the
// channel is started again, as the mixer does.
std::array<EffectShare, EffectCount> SharesOf(const std::vector<std::vector<int>>& starts,
                                              const std::array<Capture, EffectCount>& waves);

// Short-term loudness (3 s) at every whole second, both captures aligned on
// their first sound; differences play - tune for the seconds where both sound.
std::vector<double> LoudnessOverTune(const Capture& play, const Capture& tune);

}  // namespace audiomeasure
