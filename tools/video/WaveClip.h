// A sound effect as the offline mixer plays it: 16-bit stereo at 44100 Hz,
// decoded from the RIFF WAVE files the game loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace video {

constexpr int kMixRate = 44100;

struct WaveClip {
    std::vector<int16_t> samples;  // interleaved left, right
    size_t Frames() const { return samples.size() / 2; }
};

// Decodes 8- or 16-bit PCM, mono or stereo, at any rate (resampled
// linearly).  False with the reason in `why` for anything else.
bool DecodeWave(const std::string& bytes, WaveClip& out, std::string& why);

}  // namespace video
