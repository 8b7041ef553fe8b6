// The tune's part of a video's sound, rendered on a thread of its own while
// the run plays and its pictures are encoded: it depends on nothing the run
// does (the game starts the tune at start-up and starts it again whenever
// its once-a-second look finds it ended, which the music player says once
// the file's length has played), so it can run ahead of the run, which
// takes each frame's samples as it mixes that frame's sound.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Tune.h"

namespace video {

class TuneTrack {
public:
    TuneTrack() = default;
    TuneTrack(const TuneTrack&) = delete;
    TuneTrack& operator=(const TuneTrack&) = delete;
    // Stops a rendering still under way.
    ~TuneTrack();

    // Opens the tune and starts rendering frames 1..`frames` beside the
    // caller; false with the reason when the tune cannot be played.
    bool Begin(const std::string& midi, const std::string& soundFont, int64_t frames,
               std::string& why);
    // Frame `frame`'s samples (16-bit stereo, SamplesPerFrame of them),
    // once they are rendered: frames past those expected are rendered here,
    // after the thread's.  Frames are asked for in order.
    const int16_t* FrameSamples(int64_t frame);

private:
    void RenderTo(int64_t frames);
    bool OverAt(int64_t frame) const;

    Tune tune_;
    double tuneSeconds_ = -1.0;  // the file's length, as the music player times it
    int64_t startFrame_ = 1;     // the first frame of the tune's latest start
    std::vector<int16_t> samples_;  // sized before the thread starts; grown only after it ends
    std::atomic<int64_t> rendered_{0};
    int64_t expected_ = 0;
    std::thread worker_;
    std::atomic<bool> stop_{false};  // a run given up: the rendering is not wanted
};

}  // namespace video
