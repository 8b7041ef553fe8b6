// The synth's oscillators, noise, glides and filters, and the finishing
// steps: DC removal, fades, peak level and 16-bit PCM.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiogen {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Smooths the jump of a square or saw edge over one sample on each side.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

int SamplesFor(double seconds) { return static_cast<int>(seconds * SampleRate); }

double TimeOf(int sample) { return static_cast<double>(sample) / SampleRate; }

Noise::Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

double Noise::Next() {
  // xorshift32: tiny, fast and the same on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

Oscillator::Oscillator(Wave wave, double phase) : wave_(wave), phase_(phase) {}

double Oscillator::Next(double hz) {
  const double dt = std::clamp(hz / SampleRate, 0.0, 0.5);
  const double p = phase_;
  double out = 0.0;
  switch (wave_) {
    case Wave::Sine:
      out = std::sin(TwoPi * p);
      break;
    case Wave::Triangle:
      out = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
      break;
    case Wave::Square:
      out = (p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(std::fmod(p + 0.5, 1.0), dt);
      break;
    case Wave::Saw:
      out = 2.0 * p - 1.0 - PolyBlep(p, dt);
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return out;
}

double ExpDecay(double t, double tau) { return std::exp(-t / tau); }

double Glide(double t, double duration, double from, double to) {
  if (t >= duration) return to;
  return from * std::pow(to / from, t / duration);
}

double Attack(double t, double duration) { return t >= duration ? 1.0 : t / duration; }

double Lowpass::Process(double x, double cutoffHz) {
  const double fc = std::clamp(cutoffHz, 1.0, 0.45 * SampleRate);
  const double a = 1.0 - std::exp(-TwoPi * fc / SampleRate);
  y_ += a * (x - y_);
  return y_;
}

double Highpass::Process(double x, double cutoffHz) { return x - low_.Process(x, cutoffHz); }

double Bandpass::Process(double x, double centreHz, double q) {
  // The Chamberlin filter stays stable only well below a sixth of the rate.
  const double fc = std::clamp(centreHz, 1.0, SampleRate / 7.0);
  const double f = 2.0 * std::sin(std::numbers::pi * fc / SampleRate);
  const double damping = 1.0 / std::max(q, 0.5);
  low_ += f * band_;
  const double high = x - low_ - damping * band_;
  band_ += f * high;
  return band_;
}

double SampleHold::Process(double x, double rateHz) {
  phase_ += rateHz / SampleRate;
  if (phase_ >= 1.0) {
    phase_ -= std::floor(phase_);
    held_ = x;
  }
  return held_;
}

void RemoveDc(Signal& s) {
  // A gentle high-pass at 20 Hz, run forward so the start stays at rest.
  Highpass dcBlock;
  for (double& x : s) x = dcBlock.Process(x, 20.0);
}

void ApplyFades(Signal& s, double fadeInSeconds, double fadeOutSeconds) {
  const int n = static_cast<int>(s.size());
  const int in = std::min(n, std::max(1, SamplesFor(fadeInSeconds)));
  const int out = std::min(n, std::max(1, SamplesFor(fadeOutSeconds)));
  // Raised-cosine ramps: no corner in the slope, so no audible tick.
  for (int i = 0; i < in; ++i) s[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / in);
  for (int i = 0; i < out; ++i) {
    s[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / out);
  }
}

void NormalizePeak(Signal& s, double peakDbfs) {
  double peak = 0.0;
  for (double x : s) peak = std::max(peak, std::abs(x));
  if (peak <= 0.0) return;
  const double gain = std::pow(10.0, peakDbfs / 20.0) / peak;
  for (double& x : s) x *= gain;
}

std::vector<std::int16_t> ToPcm16(const Signal& s) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(s.size());
  for (double x : s) {
    // Never reach full scale: a sample at the rail reads as clipping.
    const double v = std::clamp(std::round(x * 32767.0), -32766.0, 32766.0);
    pcm.push_back(static_cast<std::int16_t>(v));
  }
  return pcm;
}

}  // namespace audiogen
