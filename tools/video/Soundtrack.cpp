// Mixing as the sound device does it: every channel at full volume added
// to the tune, the sum clipped to 16 bits.
#include "Soundtrack.h"

#include <algorithm>
#include <cstddef>

namespace video {

void Soundtrack::SetClip(int channel, WaveClip clip) {
    if (channel >= 0 && channel < ChannelCount) clips_[channel] = std::move(clip);
}

// A start is a stop followed by a play from the start.
void Soundtrack::Service(StartedChannels started) {
    for (int c = 0; c < ChannelCount; ++c)
        if (started & (StartedChannels{1} << c)) voices_[c] = Voice{0, !clips_[c].samples.empty()};
}

void Soundtrack::Mix(int32_t* mix) {
    for (int c = 0; c < ChannelCount; ++c) {
        Voice& v = voices_[c];
        if (!v.on) continue;
        const WaveClip& clip = clips_[c];
        const size_t n = std::min<size_t>(SamplesPerFrame, clip.Frames() - v.pos);
        const int16_t* s = clip.samples.data() + v.pos * 2;
        for (size_t i = 0; i < n * 2; ++i) mix[i] += s[i];
        v.pos += n;
        if (v.pos >= clip.Frames()) v.on = false;
    }
}

void Soundtrack::MixFrame(StartedChannels started, const int16_t* tune, int16_t* out) {
    constexpr size_t FrameValues = SamplesPerFrame * 2;
    int32_t mix[FrameValues];
    // Frame k's audio service runs right after its picture is shown, so
    // what it starts is heard from the first sample of that picture.
    Service(started);
    if (tune) std::copy(tune, tune + FrameValues, mix);
    else std::fill(mix, mix + FrameValues, 0);
    Mix(mix);
    for (size_t i = 0; i < FrameValues; ++i) out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
}

std::vector<int16_t> Soundtrack::Render(const std::vector<StartedChannels>& started,
                                        int64_t first, int64_t last) {
    std::vector<int16_t> out;
    if (first < 1) first = 1;
    if (last > static_cast<int64_t>(started.size())) last = static_cast<int64_t>(started.size());
    constexpr size_t FrameValues = SamplesPerFrame * 2;
    const size_t tuneFrames = tune_ ? tune_->size() / FrameValues : 0;
    int16_t frameOut[FrameValues];
    for (int64_t frame = 1; frame <= last; ++frame) {
        const int16_t* tune =
            static_cast<size_t>(frame) <= tuneFrames ? tune_->data() + static_cast<size_t>(frame - 1) * FrameValues : nullptr;
        MixFrame(started[static_cast<size_t>(frame - 1)], tune, frameOut);
        if (frame >= first) out.insert(out.end(), frameOut, frameOut + FrameValues);
    }
    return out;
}

}  // namespace video
