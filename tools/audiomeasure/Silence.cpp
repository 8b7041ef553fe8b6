/*
 * Measures where a capture sounds and where it goes quiet by cutting it into short blocks and
 * marking each silent or not. SoundingSpan trims the silent ends; LongestSilence slices the
 * capture, trims that slice the same way and looks for the longest silent run inside what is left,
 * so lead-in and tail never count as holes.
 */
#include "Silence.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace audiomeasure {

namespace {

// Blocks of 44 samples, about a millisecond; times are counted in samples,
// so long captures keep their clock.
constexpr int Block = Rate / 1000;

double BlockSeconds(size_t block) { return double(block * Block) / Rate; }
size_t BlockAt(double seconds) { return size_t(std::lround(seconds * Rate / Block)); }

std::vector<bool> SilentBlocks(const Capture& c) {
    std::vector<bool> silent(c.left.size() / Block);
    for (size_t b = 0; b < silent.size(); ++b) {
        float peak = 0;
        for (size_t i = b * Block; i < (b + 1) * Block; ++i)
            peak = std::max({peak, std::abs(c.left[i]), std::abs(c.right[i])});
        silent[b] = peak < SilenceBelow;
    }
    return silent;
}

}  // namespace

Stretch SoundingSpan(const Capture& c) {
    const std::vector<bool> silent = SilentBlocks(c);
    const auto first = std::find(silent.begin(), silent.end(), false);
    if (first == silent.end()) return {};
    const auto last = std::find(silent.rbegin(), silent.rend(), false);
    const double a = BlockSeconds(size_t(first - silent.begin()));
    // The reverse distance is one past the last sounding block: with 10 blocks and sound last in
    // block 6, it is 7.
    const double b = BlockSeconds(size_t(silent.rend() - last));
    return {a, b - a};
}

Stretch LongestSilence(const Capture& c, double from, double to) {
    const Capture part = c.Slice(from, to);
    const Stretch span = SoundingSpan(part);
    const std::vector<bool> silent = SilentBlocks(part);
    Stretch best{from + span.from, 0};
    size_t run = 0;
    const size_t a = BlockAt(span.from), b = BlockAt(span.from + span.seconds);
    for (size_t i = a; i < b && i < silent.size(); ++i) {
        run = silent[i] ? run + 1 : 0;
        // The run began at block i + 1 - run, so 3 silent blocks ending at 9 start at 7; among
        // equal runs the earliest stays.
        if (BlockSeconds(run) > best.seconds) best = {from + BlockSeconds(i + 1 - run), BlockSeconds(run)};
    }
    return best;
}

}  // namespace audiomeasure
