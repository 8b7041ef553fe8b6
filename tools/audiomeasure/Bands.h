// Where a sound's energy lies: shares of four bands from a windowed FFT.
// Small speakers give little below 300 Hz; the ear is keenest from
// 300 Hz to 4 kHz, where a sound must be to cut through the music.
#pragma once

#include <array>
#include <vector>

namespace audiomeasure {

constexpr std::array<double, 3> BandEdgesHz{100.0, 300.0, 4000.0};

// Shares (0..1, summing to 1) below 100 Hz, 100-300 Hz, 300 Hz-4 kHz and
// above 4 kHz; all zero for silence.
std::array<double, 4> BandShares(const std::vector<float>& mono);
// The share between two frequencies.
double ShareBetween(const std::vector<float>& mono, double fromHz, double toHz);
// The spectral centroid, where the energy's weight lies: how bright a
// stretch sounds; 0 for silence.
double CentroidHz(const std::vector<float>& mono);

}  // namespace audiomeasure
