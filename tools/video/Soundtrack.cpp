// Mixing as the sound device does it: every channel at full volume added
// to the tune, the sum clipped to 16 bits.
#include "Soundtrack.h"

#include <algorithm>

namespace video {

void Soundtrack::SetClip(int channel, WaveClip clip) {
    if (channel >= 0 && channel < kChannels) clips_[channel] = std::move(clip);
}

// A start is a stop followed by a play from the start; the tune is asked
// for its state every fiftieth frame and started again once it has ended.
void Soundtrack::Service(StartedChannels started, int64_t frame) {
    for (int c = 0; c < kChannels; ++c)
        if (started & (StartedChannels{1} << c)) voices_[c] = Voice{0, !clips_[c].samples.empty()};
    if (tune_ && frame % kMusicPollFrames == 0 && !tune_->Playing()) tune_->Start();
}

void Soundtrack::Mix(int32_t* mix) {
    for (int c = 0; c < kChannels; ++c) {
        Voice& v = voices_[c];
        if (!v.on) continue;
        const WaveClip& clip = clips_[c];
        const size_t n = std::min<size_t>(kSamplesPerFrame, clip.Frames() - v.pos);
        const int16_t* s = clip.samples.data() + v.pos * 2;
        for (size_t i = 0; i < n * 2; ++i) mix[i] += s[i];
        v.pos += n;
        if (v.pos >= clip.Frames()) v.on = false;
    }
}

std::vector<int16_t> Soundtrack::Render(const std::vector<StartedChannels>& started,
                                        int64_t first, int64_t last) {
    std::vector<int16_t> out;
    if (first < 1) first = 1;
    if (last > static_cast<int64_t>(started.size())) last = static_cast<int64_t>(started.size());
    if (last >= first) out.reserve(static_cast<size_t>(last - first + 1) * kSamplesPerFrame * 2);
    if (tune_) tune_->Start();  // start-up opens and plays the tune before frame 1
    int32_t mix[kSamplesPerFrame * 2];
    for (int64_t frame = 1; frame <= last; ++frame) {
        // Frame k's audio service runs right after its picture is shown, so
        // what it starts is heard from the first sample of that picture.
        Service(started[static_cast<size_t>(frame - 1)], frame);
        std::fill(mix, mix + kSamplesPerFrame * 2, 0);
        if (tune_) tune_->AddTo(mix, kSamplesPerFrame);
        Mix(mix);
        if (frame >= first)
            for (int32_t v : mix) out.push_back(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
    }
    return out;
}

}  // namespace video
