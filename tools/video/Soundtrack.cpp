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

std::vector<int16_t> Soundtrack::Render(const std::vector<StartedChannels>& started,
                                        int64_t first, int64_t last) {
    std::vector<int16_t> out;
    if (first < 1) first = 1;
    if (last > static_cast<int64_t>(started.size())) last = static_cast<int64_t>(started.size());
    if (last >= first) out.reserve(static_cast<size_t>(last - first + 1) * SamplesPerFrame * 2);
    int32_t mix[SamplesPerFrame * 2];
    constexpr size_t FrameSamples = SamplesPerFrame * 2;
    for (int64_t frame = 1; frame <= last; ++frame) {
        // Frame k's audio service runs right after its picture is shown, so
        // what it starts is heard from the first sample of that picture.
        Service(started[static_cast<size_t>(frame - 1)]);
        std::fill(mix, mix + SamplesPerFrame * 2, 0);
        const size_t at = static_cast<size_t>(frame - 1) * FrameSamples;
        if (tune_ && at + FrameSamples <= tune_->size())
            std::copy(tune_->begin() + static_cast<std::ptrdiff_t>(at),
                      tune_->begin() + static_cast<std::ptrdiff_t>(at + FrameSamples), mix);
        Mix(mix);
        if (frame >= first)
            for (int32_t v : mix) out.push_back(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
    }
    return out;
}

}  // namespace video
