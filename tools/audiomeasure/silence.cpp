/*
 * Finds the sounding part of a capture and the longest silent run within it, from one silent flag
 * per block of samples. Both searches build on the same flags, and the run search is limited to
 * the span between first and last sound of its slice.
 */
#include "silence.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace audiomeasure {

namespace {

constexpr int kBlock = kRate / 1000;

std::vector<bool> SilentBlocks(const Capture& c) {
    // The division drops a last partial block; a capture shorter than one block has no flags and
    // counts as silent.
    std::vector<bool> silent(c.left.size() / kBlock);
    for (size_t b = 0; b < silent.size(); ++b) {
        float peak = 0;
        for (size_t i = b * kBlock; i < (b + 1) * kBlock; ++i)
            peak = std::max({peak, std::abs(c.left[i]), std::abs(c.right[i])});
        silent[b] = peak < kSilenceBelow;
    }
    return silent;
}

}  // namespace

Stretch SoundingSpan(const Capture& c) {
    const std::vector<bool> silent = SilentBlocks(c);
    const auto first = std::find(silent.begin(), silent.end(), false);
    if (first == silent.end()) return {};
    const auto last = std::find(silent.rbegin(), silent.rend(), false);
    const double a = double(first - silent.begin()) / 1000.0;
    const double b = double(silent.rend() - last) / 1000.0;
    return {a, b - a};
}

Stretch LongestSilence(const Capture& c, double from, double to) {
    const Capture part = c.Slice(from, to);
    const Stretch span = SoundingSpan(part);
    const std::vector<bool> silent = SilentBlocks(part);
    Stretch best{from + span.from, 0};
    size_t run = 0;
    // Rounding recovers the block number when the division left a fraction just below it;
    // truncating could start one block early.
    const size_t a = size_t(std::lround(span.from * 1000));
    const size_t b = size_t(std::lround((span.from + span.seconds) * 1000));
    for (size_t i = a; i < b && i < silent.size(); ++i) {
        run = silent[i] ? run + 1 : 0;
        if (double(run) / 1000.0 > best.seconds) best = {from + double(i + 1 - run) / 1000.0, double(run) / 1000.0};
    }
    return best;
}

}  // namespace audiomeasure
