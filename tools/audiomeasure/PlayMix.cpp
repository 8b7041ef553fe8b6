// The trace's starts, the effects' shares of energy and the play's loudness
// against the tune's.
#include "PlayMix.h"

#include <algorithm>
#include <fstream>

#include "Loudness.h"
#include "Silence.h"

namespace audiomeasure {

// The position in the result is the frame number, so a line without sounds still adds an empty
// list.
std::vector<std::vector<int>> StartsOfTrace(const std::string& path) {
    std::vector<std::vector<int>> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<int> channels;
        const size_t at = line.find("\"sounds\":[");
        if (at != std::string::npos) {
            // Skips the 10 characters of the key and its bracket.
            size_t p = at + 10;
            while (p < line.size() && line[p] != ']') {
                if (line[p] >= '0' && line[p] <= '9') {
                    size_t used = 0;
                    channels.push_back(std::stoi(line.substr(p), &used));
                    // Moves past the whole number, so 11 is not read again as 1.
                    p += used;
                } else {
                    ++p;
                }
            }
        }
        frames.push_back(std::move(channels));
    }
    return frames;
}

std::array<EffectShare, EffectCount> SharesOf(const std::vector<std::vector<int>>& starts,
                                              const std::array<Capture, EffectCount>& waves) {
    std::array<EffectShare, EffectCount> shares{};
    // The frame of each effect's latest start, -1 before the first.
    std::array<long, EffectCount> startedAt;
    startedAt.fill(-1);
    // Adds the energy heard from the latest start until `untilFrame`: a start at frame 10 cut off
    // at 14 counts at most 4 frames of samples.
    const auto finish = [&](int c, long untilFrame) {
        if (startedAt[size_t(c)] < 0) return;
        const std::vector<float>& s = waves[size_t(c)].left;
        const size_t heard = std::min(s.size(), size_t(untilFrame - startedAt[size_t(c)]) * SamplesPerFrame);
        for (size_t i = 0; i < heard; ++i) shares[size_t(c)].energy += double(s[i]) * s[i];
    };
    for (size_t f = 0; f < starts.size(); ++f)
        for (int c : starts[f]) {
            if (c < 0 || c >= EffectCount) continue;
            // Must come before the new start is stored, as it needs the old one. A restart of an
            // effect cuts off its earlier run.
            finish(c, long(f));
            startedAt[size_t(c)] = long(f);
            ++shares[size_t(c)].starts;
        }
    // The extra 1000 frames let the last starts sound on after the trace ends, up to the length of
    // their files.
    for (int c = 0; c < EffectCount; ++c) finish(c, long(starts.size()) + 1000);
    return shares;
}

std::vector<double> LoudnessOverTune(const Capture& play, const Capture& tune) {
    // Each capture is trimmed to its own first sound, so that window i covers the same second in
    // both.
    const double playFrom = SoundingSpan(play).from, tuneFrom = SoundingSpan(tune).from;
    const Capture p = play.Slice(playFrom, play.Seconds()), t = tune.Slice(tuneFrom, tune.Seconds());
    const std::vector<double> pl = WindowLoudness(p, 3.0, 1.0), tl = WindowLoudness(t, 3.0, 1.0);
    std::vector<double> over;
    for (size_t i = 0; i < std::min(pl.size(), tl.size()); ++i)
        if (pl[i] > -70 && tl[i] > -70) over.push_back(pl[i] - tl[i]);
    return over;
}

}  // namespace audiomeasure
