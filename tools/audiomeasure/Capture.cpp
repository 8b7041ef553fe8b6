/*
 * Loads 16-bit PCM into two float channels of equal length and measures them. Slices, the mono
 * mix, the peak and the clip count index both channels together, so they rely on that equal
 * length. A file that cannot be opened gives an empty capture, for which the peak and the clip
 * count are zero.
 */
#include "Capture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace audiomeasure {

Capture ReadCapture(const std::string& path) {
    Capture c;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return c;
    int16_t buf[8192];
    size_t n;
    while ((n = std::fread(buf, sizeof buf[0], 8192, f)) > 0) {
        // Samples alternate left and right. The buffer size is even, so a full read never splits a
        // pair, and an unpaired last sample is dropped.
        for (size_t i = 0; i + 1 < n; i += 2) {
            c.left.push_back(float(buf[i] / FullScale));
            c.right.push_back(float(buf[i + 1] / FullScale));
        }
    }
    std::fclose(f);
    return c;
}

Capture ReadMonoWave(const std::string& path) {
    Capture c;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return c;
    unsigned char header[44];
    // Accepts only the plain 44-byte layout that EncodeWav writes, with the data chunk at byte 36;
    // otherwise the loop is skipped and the capture stays empty.
    const bool ok = std::fread(header, 1, 44, f) == 44 && std::memcmp(header, "RIFF", 4) == 0 &&
                    std::memcmp(header + 8, "WAVEfmt ", 8) == 0 && header[20] == 1 && header[22] == 1 &&
                    header[34] == 16 && std::memcmp(header + 36, "data", 4) == 0;
    int16_t buf[8192];
    size_t n;
    while (ok && (n = std::fread(buf, sizeof buf[0], 8192, f)) > 0) {
        for (size_t i = 0; i < n; ++i) c.left.push_back(float(buf[i] / FullScale));
    }
    std::fclose(f);
    c.right = c.left;
    return c;
}

Capture Capture::Slice(double from, double to) const {
    const size_t n = left.size();
    // Negative times are raised to 0 before the unsigned cast, and both ends stop at the length.
    // `b` is never below `a`, so a reversed range gives an empty slice.
    const size_t a = std::min(n, size_t(std::max(0.0, from) * Rate));
    const size_t b = std::max(a, std::min(n, size_t(std::max(0.0, to) * Rate)));
    Capture s;
    s.left.assign(left.begin() + long(a), left.begin() + long(b));
    s.right.assign(right.begin() + long(a), right.begin() + long(b));
    return s;
}

std::vector<float> Capture::Mono() const {
    std::vector<float> m(left.size());
    for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (left[i] + right[i]);
    return m;
}

double PeakOf(const Capture& c) {
    double peak = 0.0;
    for (size_t i = 0; i < c.left.size(); ++i)
        peak = std::max({peak, double(std::abs(c.left[i])), double(std::abs(c.right[i]))});
    return peak;
}

// The floor keeps the logarithm finite: silence reads -180 dB, and an amplitude of 1.0 reads 0.
double Dbfs(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

long ClippedSamples(const Capture& c) {
    // Scaled as the readers scale samples, so 32767 meets the limit, as do -32767 and -32768. Each
    // channel counts separately.
    const float rail = float(32767 / FullScale);
    long n = 0;
    for (size_t i = 0; i < c.left.size(); ++i)
        n += (std::abs(c.left[i]) >= rail) + (std::abs(c.right[i]) >= rail);
    return n;
}

}  // namespace audiomeasure
