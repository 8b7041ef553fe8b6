// The tune's part of a video's sound, rendered on a thread of its own while
// the run plays and its pictures are encoded: it depends on nothing the run
// does (the game starts the tune at start-up and starts it again whenever
// its once-a-second look finds it ended), so it need not wait for the run's
// end as the effects do.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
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
    // Waits for the rendering and goes on to frame `frames` if the run was
    // longer than expected; then Samples() holds frames 1..`frames` (16-bit
    // stereo, SamplesPerFrame a frame).
    void Finish(int64_t frames);
    const std::vector<int16_t>& Samples() const { return samples_; }

private:
    void RenderTo(int64_t frames);

    Tune tune_;
    std::vector<int16_t> samples_;
    int64_t rendered_ = 0;
    std::thread worker_;
    std::atomic<bool> stop_{false};  // a run given up: the rendering is not wanted
};

}  // namespace video
