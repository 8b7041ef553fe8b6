// The tune frame by frame, with the game's restart rule.
#include "TuneTrack.h"

#include <algorithm>

#include "MidiLength.h"
#include "Soundtrack.h"

namespace video {

namespace {

constexpr size_t FrameValues = SamplesPerFrame * 2;

}  // namespace

TuneTrack::~TuneTrack() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

bool TuneTrack::Begin(const std::string& midi, const std::string& soundFont, int64_t frames,
                      std::string& why) {
    if (!tune_.Open(midi, soundFont, why)) return false;
    tuneSeconds_ = vplat::MidiFileSeconds(reinterpret_cast<const uint8_t*>(midi.data()), midi.size());
    tune_.Start();  // start-up opens and plays the tune before frame 1
    startFrame_ = 1;
    expected_ = std::max<int64_t>(frames, 0);
    samples_.assign(static_cast<size_t>(expected_) * FrameValues, 0);
    worker_ = std::thread([this] { RenderTo(expected_); });
    return true;
}

const int16_t* TuneTrack::FrameSamples(int64_t frame) {
    if (frame <= expected_) {
        // The thread is ahead nearly always; else wait for it.
        for (int64_t done = rendered_.load(std::memory_order_acquire); done < frame;
             done = rendered_.load(std::memory_order_acquire))
            rendered_.wait(done, std::memory_order_acquire);
    } else {
        if (worker_.joinable()) worker_.join();
        if (samples_.size() < static_cast<size_t>(frame) * FrameValues)
            samples_.resize(static_cast<size_t>(frame) * FrameValues, 0);
        RenderTo(frame);
    }
    return samples_.data() + static_cast<size_t>(frame - 1) * FrameValues;
}

// What the game's poll on `frame` hears from the desktop's music player:
// the tune is over once as much of it has played as the file lasts (its
// frames from the one it started at up to this one), or once the
// synthesiser has finished, which for a timed file comes seconds later.
bool TuneTrack::OverAt(int64_t frame) const {
    const int64_t played = (frame - startFrame_) * SamplesPerFrame;
    return !tune_.Playing() || vplat::PlayedPastLastEvent(tuneSeconds_, played, MixRate);
}

// Frame k's audio service asks for the tune's state before its samples
// are heard, as the mix of the effects does (Soundtrack::Service).
void TuneTrack::RenderTo(int64_t frames) {
    int32_t mix[FrameValues];
    for (int64_t frame = rendered_.load() + 1; frame <= frames && !stop_; ++frame) {
        if (frame % MusicPollFrames == 0 && OverAt(frame)) {
            tune_.Start();
            startFrame_ = frame;
        }
        std::fill(mix, mix + FrameValues, 0);
        tune_.AddTo(mix, SamplesPerFrame);
        std::copy(mix, mix + FrameValues, samples_.begin() + static_cast<std::ptrdiff_t>((frame - 1) * FrameValues));
        rendered_.store(frame, std::memory_order_release);
        rendered_.notify_one();
    }
}

}  // namespace video
