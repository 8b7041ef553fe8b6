// A capture of SDL's disk audio driver: raw signed 16-bit stereo at
// 44100 Hz, as the game's mixer wrote it.
#pragma once

#include <string>
#include <vector>

namespace audiomeasure {

constexpr int Rate = 44100;
constexpr double FullScale = 32768.0;

struct Capture {
    std::vector<float> left, right;  // -1..1
    double Seconds() const { return double(left.size()) / Rate; }
    // The stretch [from, to) in seconds, clamped to the capture.
    Capture Slice(double from, double to) const;
    // Both channels averaged: what a single speaker gets.
    std::vector<float> Mono() const;
};

// Empty when the file cannot be read.
Capture ReadCapture(const std::string& path);
// A 16-bit mono PCM wave file with the canonical 44-byte header, as the
// mixer plays it: the same samples on both speakers, from its first.
// Empty when the file cannot be read or has another layout.
Capture ReadMonoWave(const std::string& path);

// Largest absolute sample over both channels, and in dBFS.
double PeakOf(const Capture& c);
double Dbfs(double amplitude);
// Samples at the rail: the mixer saturated there.
long ClippedSamples(const Capture& c);

}  // namespace audiomeasure
