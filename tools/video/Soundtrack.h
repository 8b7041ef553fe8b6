// The game's sound as a recording: the effects started by each frame's
// audio service, mixed by the device's channel rules, over the tune (as
// TuneTrack renders it, with the game's once-a-second restart).  Built
// frame by frame from the frames' records as the run goes, so the picture
// and the sound come from one and the same run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WaveClip.h"

namespace video {

constexpr int FramesPerSecond = 50;
constexpr int SamplesPerFrame = MixRate / FramesPerSecond;  // 882
constexpr int ChannelCount = 15;
constexpr int MusicPollFrames = 50;

// What one frame's audio service did: a bit per channel started.
using StartedChannels = uint32_t;

class Soundtrack {
public:
    // The clip each channel plays (an empty clip is silence).
    void SetClip(int channel, WaveClip clip);
    // The tune's samples from frame 1 on, SamplesPerFrame stereo frames a
    // frame; without them the track has no music.
    void SetTune(const std::vector<int16_t>* samples) { tune_ = samples; }

    // The next frame: `started` is its record, `tune` its SamplesPerFrame
    // stereo samples of the tune (null for none); writes as many to `out`.
    void MixFrame(StartedChannels started, const int16_t* tune, int16_t* out);

    // Renders frames 1..started.size() (started[k - 1] is frame k's record),
    // keeping the samples of frames first..last; 16-bit stereo.
    std::vector<int16_t> Render(const std::vector<StartedChannels>& started, int64_t first,
                                int64_t last);

private:
    struct Voice {
        size_t pos = 0;
        bool on = false;
    };
    void Service(StartedChannels started);
    void Mix(int32_t* mix);

    WaveClip clips_[ChannelCount];
    Voice voices_[ChannelCount];
    const std::vector<int16_t>* tune_ = nullptr;
};

}  // namespace video
