// Building blocks for the game's sound effects: oscillators, noise, filters
// and the finishing steps that turn a signal into clean 16-bit PCM.
#pragma once

#include <cstdint>
#include <vector>

namespace audiogen {

constexpr int SampleRate = 44100;

// A mono signal in floating point, nominally within -1..1 before finishing.
using Signal = std::vector<double>;

int SamplesFor(double seconds);
double TimeOf(int sample);

// White noise from a fixed seed, so every build writes the same bytes.
class Noise {
 public:
  explicit Noise(std::uint32_t seed);
  double Next();  // uniform in -1..1

 private:
  std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

// Phase-accumulating oscillator: the pitch may change every sample and the
// waveform stays continuous.  Square and saw are band-limited (PolyBLEP) so
// high sweeps do not fold back into hiss.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, double phase = 0.0);
  double Next(double hz);

 private:
  Wave wave_;
  double phase_;  // 0..1
};

// exp(-t / tau): the natural decay of a struck or plucked sound.
double ExpDecay(double t, double tau);
// Exponential glide from `from` to `to` over `duration`, then held at `to`.
double Glide(double t, double duration, double from, double to);
// Linear rise from 0 to 1 over `duration`.
double Attack(double t, double duration);

class Lowpass {  // one pole, cutoff may move per sample
 public:
  double Process(double x, double cutoffHz);

 private:
  double y_ = 0.0;
};

class Highpass {  // one pole
 public:
  double Process(double x, double cutoffHz);

 private:
  Lowpass low_;
};

class Bandpass {  // state-variable filter, bandpass output
 public:
  double Process(double x, double centreHz, double q);

 private:
  double low_ = 0.0;
  double band_ = 0.0;
};

// Holds each input for `rateHz` worth of time: the gritty, lo-fi edge of
// an arcade explosion.
class SampleHold {
 public:
  double Process(double x, double rateHz);

 private:
  double held_ = 0.0;
  double phase_ = 1.0;
};

// Finishing: DC removal, short fades so nothing clicks, then scaling the
// peak to the level the effect should sit at in the mix.
void RemoveDc(Signal& s);
void ApplyFades(Signal& s, double fadeInSeconds, double fadeOutSeconds);
void NormalizePeak(Signal& s, double peakDbfs);
std::vector<std::int16_t> ToPcm16(const Signal& s);

}  // namespace audiogen
