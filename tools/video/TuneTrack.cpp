// The tune frame by frame, with the game's restart rule.
#include "TuneTrack.h"

#include <algorithm>

#include "Soundtrack.h"

namespace video {

TuneTrack::~TuneTrack() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

bool TuneTrack::Begin(const std::string& midi, const std::string& soundFont, int64_t frames,
                      std::string& why) {
    if (!tune_.Open(midi, soundFont, why)) return false;
    tune_.Start();  // start-up opens and plays the tune before frame 1
    const int64_t expected = std::max<int64_t>(frames, 0);
    samples_.reserve(static_cast<size_t>(expected) * SamplesPerFrame * 2);
    worker_ = std::thread([this, expected] { RenderTo(expected); });
    return true;
}

void TuneTrack::Finish(int64_t frames) {
    if (worker_.joinable()) worker_.join();
    RenderTo(frames);
}

// Frame k's audio service asks for the tune's state before its samples
// are heard, as the mix of the effects does (Soundtrack::Service).
void TuneTrack::RenderTo(int64_t frames) {
    int32_t mix[SamplesPerFrame * 2];
    for (int64_t frame = rendered_ + 1; frame <= frames && !stop_; ++frame) {
        if (frame % MusicPollFrames == 0 && !tune_.Playing()) tune_.Start();
        std::fill(mix, mix + SamplesPerFrame * 2, 0);
        tune_.AddTo(mix, SamplesPerFrame);
        samples_.insert(samples_.end(), mix, mix + SamplesPerFrame * 2);
        rendered_ = frame;
    }
}

}  // namespace video
