/*
 * Measures how the power of a mono sound is spread over frequency. The samples are cut into
 * overlapping windowed frames, each is transformed in place, and the squared magnitudes are added
 * up per bin. Each public function computes that spectrum afresh and reduces it to band shares,
 * the share of one range or a weighted mean frequency. The results are ratios of sums, so overall
 * loudness cancels out.
 */
#include "Bands.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "Capture.h"

namespace audiomeasure {

namespace {

constexpr size_t FftSize = 4096;  // 10.8 Hz bins: fine enough at 100 Hz

// In-place radix-2 transform; the size of `a` must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order: `j` counts with its bits mirrored, and `i < j` swaps
    // each pair once.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges neighbouring transforms of half the length into one of `len`, until a single one
    // spans the array.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// An edge belongs to the band above it: exactly 300 Hz gives band 2.
int BandOf(double hz) {
    int band = 0;
    while (band < 3 && hz >= BandEdgesHz[size_t(band)]) ++band;
    return band;
}

// Power per FFT bin, summed over half-overlapping Hann frames; a sound
// shorter than one frame is padded.
std::vector<double> PowerSpectrum(const std::vector<float>& mono) {
    std::vector<double> power(FftSize / 2, 0.0);
    const size_t hop = FftSize / 2;
    std::vector<std::complex<double>> frame(FftSize);
    // The first frame runs even for empty input. Later ones run only while samples remain past the
    // previous frame: 5000 samples take frames at 0 and 2048.
    for (size_t start = 0; start == 0 || start + hop < mono.size(); start += hop) {
        for (size_t i = 0; i < FftSize; ++i) {
            const double x = start + i < mono.size() ? mono[start + i] : 0.0;
            const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / FftSize);
            frame[i] = x * hann;
        }
        Fft(frame);
        // Bin 0, the constant offset, is left out, and the upper half only mirrors the lower for
        // real input.
        for (size_t k = 1; k < FftSize / 2; ++k) power[k] += std::norm(frame[k]);
    }
    return power;
}

double BinHz(size_t k) { return double(k) * Rate / FftSize; }

}  // namespace

std::array<double, 4> BandShares(const std::vector<float>& mono) {
    const std::vector<double> power = PowerSpectrum(mono);
    std::array<double, 4> energy{};
    double total = 0;
    for (size_t k = 1; k < power.size(); ++k) {
        energy[size_t(BandOf(BinHz(k)))] += power[k];
        total += power[k];
    }
    if (total > 0)
        for (double& e : energy) e /= total;
    return energy;
}

double ShareBetween(const std::vector<float>& mono, double fromHz, double toHz) {
    const std::vector<double> power = PowerSpectrum(mono);
    double inside = 0, total = 0;
    for (size_t k = 1; k < power.size(); ++k) {
        total += power[k];
        // The upper limit is excluded, so adjoining ranges never count a bin twice.
        if (BinHz(k) >= fromHz && BinHz(k) < toHz) inside += power[k];
    }
    return total > 0 ? inside / total : 0.0;
}

double CentroidHz(const std::vector<float>& mono) {
    const std::vector<double> power = PowerSpectrum(mono);
    double weighted = 0, total = 0;
    for (size_t k = 1; k < power.size(); ++k) {
        weighted += power[k] * BinHz(k);
        total += power[k];
    }
    return total > 0 ? weighted / total : 0.0;
}

}  // namespace audiomeasure
