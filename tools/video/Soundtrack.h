// The game's sound as a recording: the effects started by each frame's
// audio service, mixed by the device's channel rules, over the tune with
// the game's once-a-second restart.  Built from the frames' records after
// the run, so the picture and the sound come from one and the same run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tune.h"
#include "WaveClip.h"

namespace video {

constexpr int kFramesPerSecond = 50;
constexpr int kSamplesPerFrame = kMixRate / kFramesPerSecond;  // 882
constexpr int kChannels = 15;
constexpr int kMusicPollFrames = 50;

// What one frame's audio service did: a bit per channel started.
using StartedChannels = uint32_t;

class Soundtrack {
public:
    // The clip each channel plays (an empty clip is silence).
    void SetClip(int channel, WaveClip clip);
    // The tune, started as at start-up; without one the track has no music.
    void SetTune(Tune* tune) { tune_ = tune; }

    // Renders frames 1..started.size() (started[k - 1] is frame k's record),
    // keeping the samples of frames first..last; 16-bit stereo.
    std::vector<int16_t> Render(const std::vector<StartedChannels>& started, int64_t first,
                                int64_t last);

private:
    struct Voice {
        size_t pos = 0;
        bool on = false;
    };
    void Service(StartedChannels started, int64_t frame);
    void Mix(int32_t* mix);

    WaveClip clips_[kChannels];
    Voice voices_[kChannels];
    Tune* tune_ = nullptr;
};

}  // namespace video
