#include "Piles.h"

#include <algorithm>
#include <cmath>

namespace audiomeasure {

namespace {

double PeakOf(const std::vector<float>& x) {
    double peak = 0;
    for (float v : x) peak = std::max(peak, double(std::abs(v)));
    return peak;
}

// One channel.  Quick and exact: a scan at every millisecond gives a
// first answer, and only the pairs of samples loud enough together to
// beat it are tried, each at its own offset.
double WorstSum(const std::vector<float>& music, const std::vector<float>& sound) {
    const size_t n = music.size();
    const double musicPeak = PeakOf(music), soundPeak = PeakOf(sound);
    double worst = musicPeak;
    for (size_t at = 0; at < n; at += Rate / 1000)
        for (size_t k = 0; k < sound.size() && at + k < n; ++k)
            worst = std::max(worst, double(std::abs(music[at + k] + sound[k])));
    std::vector<size_t> loudMusic, loudSound;
    for (size_t j = 0; j < n; ++j)
        if (std::abs(music[j]) + soundPeak > worst) loudMusic.push_back(j);
    for (size_t k = 0; k < sound.size(); ++k)
        if (std::abs(sound[k]) + musicPeak > worst) loudSound.push_back(k);
    for (size_t k : loudSound)
        for (size_t j : loudMusic)
            if (j >= k) worst = std::max(worst, double(std::abs(music[j] + sound[k])));
    return worst;
}

}  // namespace

Capture SumOf(const std::vector<const Capture*>& sounds) {
    Capture sum;
    for (const Capture* s : sounds) {
        sum.left.resize(std::max(sum.left.size(), s->left.size()), 0.0f);
        sum.right.resize(sum.left.size(), 0.0f);
        for (size_t k = 0; k < s->left.size(); ++k) {
            sum.left[k] += s->left[k];
            sum.right[k] += s->right[k];
        }
    }
    return sum;
}

double PeakOnMusic(const Capture& music, const Capture& sound) {
    return std::max(WorstSum(music.left, sound.left), WorstSum(music.right, sound.right));
}

}  // namespace audiomeasure
