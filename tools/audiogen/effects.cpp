// The recipes of the twelve sound effects.
#include "effects.h"

#include <array>
#include <cmath>

namespace audiogen {

namespace {

// Menu cursor: a soft, rounded tick that can repeat quickly without nagging.
Signal Click05() {
  Signal s(SamplesFor(0.045));
  Oscillator tone(Wave::Sine);
  Noise noise(0xC105);
  Lowpass soften;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double body = tone.Next(Glide(t, 0.01, 1900.0, 1500.0)) * ExpDecay(t, 0.007);
    const double tap = soften.Process(noise.Next(), 3500.0) * ExpDecay(t, 0.0015);
    s[i] = body + 0.6 * tap;
  }
  return s;
}

// Menu confirm: two bright rising notes, a clear "yes".
Signal Click06() {
  Signal s(SamplesFor(0.16));
  Oscillator tri(Wave::Triangle);
  Oscillator sq(Wave::Square);
  Lowpass tame;
  const double split = 0.05;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const bool second = t >= split;
    const double hz = second ? 1760.0 : 1174.7;
    const double local = second ? t - split : t;
    const double env = Attack(local, 0.002) * ExpDecay(local, second ? 0.04 : 0.02);
    const double voice = 0.8 * tri.Next(hz) + 0.25 * tame.Process(sq.Next(hz), 5000.0);
    s[i] = voice * env * (second ? 1.0 : 0.8);
  }
  return s;
}

// Shot hitting: a tiny metallic ping.  Heard many times a second, so it is
// short, high and quickly gone.
Signal Guard01() {
  struct Partial {
    double hz, gain, tau;
  };
  constexpr std::array<Partial, 4> partials{{
      {2950.0, 1.0, 0.009}, {4170.0, 0.6, 0.007}, {5690.0, 0.35, 0.005}, {7330.0, 0.2, 0.004}}};
  Signal s(SamplesFor(0.055));
  std::array<Oscillator, 4> osc{Oscillator(Wave::Sine), Oscillator(Wave::Sine),
                                Oscillator(Wave::Sine), Oscillator(Wave::Sine)};
  Noise noise(0x6A4D);
  Highpass crisp;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    double ring = 0.0;
    for (std::size_t p = 0; p < partials.size(); ++p) {
      ring += osc[p].Next(partials[p].hz) * partials[p].gain * ExpDecay(t, partials[p].tau);
    }
    const double tick = crisp.Process(noise.Next(), 4000.0) * ExpDecay(t, 0.0012);
    s[i] = ring + 0.7 * tick;
  }
  return s;
}

// Barrier raised: a shimmering, ringing shield.  Two slightly detuned bells
// beat against each other while a quick upward swish opens it.
Signal Metal04() {
  constexpr std::array<double, 5> ratio{1.0, 2.01, 2.76, 4.07, 5.40};
  constexpr std::array<double, 5> gain{1.0, 0.55, 0.45, 0.25, 0.15};
  constexpr std::array<double, 5> tau{0.38, 0.28, 0.2, 0.13, 0.08};
  const double base = 660.0;
  Signal s(SamplesFor(1.1));
  std::array<Oscillator, 10> osc{
      Oscillator(Wave::Sine), Oscillator(Wave::Sine), Oscillator(Wave::Sine),
      Oscillator(Wave::Sine), Oscillator(Wave::Sine), Oscillator(Wave::Sine, 0.25),
      Oscillator(Wave::Sine, 0.25), Oscillator(Wave::Sine, 0.25), Oscillator(Wave::Sine, 0.25),
      Oscillator(Wave::Sine, 0.25)};
  Noise noise(0x3E7A);
  Bandpass swish;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    double bell = 0.0;
    for (std::size_t p = 0; p < ratio.size(); ++p) {
      const double env = gain[p] * ExpDecay(t, tau[p]);
      bell += env * (osc[p].Next(base * ratio[p]) + osc[p + 5].Next(base * ratio[p] + 4.0));
    }
    const double sweep = swish.Process(noise.Next(), Glide(t, 0.08, 1500.0, 7000.0), 3.0);
    s[i] = 0.5 * bell * Attack(t, 0.004) + 0.25 * sweep * ExpDecay(t, 0.03);
  }
  return s;
}

// Enemy destroyed: a crunchy burst of coarse noise over a short low thump.
Signal Slash01() {
  Signal s(SamplesFor(0.45));
  Noise noise(0x51A5);
  SampleHold grit;
  Lowpass body;
  Oscillator thump(Wave::Sine);
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double coarse = grit.Process(noise.Next(), Glide(t, 0.4, 12000.0, 2500.0));
    const double burst = body.Process(coarse, Glide(t, 0.35, 7000.0, 500.0));
    const double low = thump.Next(Glide(t, 0.12, 150.0, 45.0)) * ExpDecay(t, 0.07);
    s[i] = (1.4 * burst * ExpDecay(t, 0.11) + 0.9 * low) * Attack(t, 0.002);
  }
  return s;
}

// Item collected: a high, sweet two-note blip (a fourth up).  Very frequent,
// so it is short and soft-edged.
Signal Piko1() {
  Signal s(SamplesFor(0.07));
  Oscillator sine(Wave::Sine);
  Oscillator tri(Wave::Triangle);
  const double split = 0.025;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const bool second = t >= split;
    const double hz = second ? 2093.0 : 1568.0;
    const double local = second ? t - split : t;
    const double env = Attack(local, 0.0015) * ExpDecay(local, second ? 0.018 : 0.012);
    s[i] = (sine.Next(hz) + 0.2 * tri.Next(hz)) * env;
  }
  return s;
}

// Graze: a dry scrape, band-limited noise chopped into fast grains.
Signal Hit01() {
  Signal s(SamplesFor(0.08));
  Noise noise(0x4171);
  Bandpass band;
  Oscillator grains(Wave::Saw);
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double rasp = band.Process(noise.Next(), Glide(t, 0.08, 4200.0, 2600.0), 2.0);
    const double chop = 0.6 + 0.4 * grains.Next(190.0);
    s[i] = rasp * chop * Attack(t, 0.003) * ExpDecay(t, 0.022);
  }
  return s;
}

// Enemy pushing the ship: a dull thud with a faint hollow knock.
Signal Metal01() {
  Signal s(SamplesFor(0.26));
  Oscillator drop(Wave::Sine);
  Oscillator knockA(Wave::Sine);
  Oscillator knockB(Wave::Sine);
  Noise noise(0x3E01);
  Lowpass muffle;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double thud = drop.Next(Glide(t, 0.08, 115.0, 48.0)) * ExpDecay(t, 0.075);
    const double knock = (knockA.Next(420.0) + 0.7 * knockB.Next(613.0)) * ExpDecay(t, 0.035);
    const double hit = muffle.Process(noise.Next(), 900.0) * ExpDecay(t, 0.012);
    s[i] = (thud + 0.18 * knock + 1.5 * hit) * Attack(t, 0.0015);
  }
  return s;
}

// Bomb released: a wide, powerful downward sweep of two detuned saws with a
// sub octave and a rush of air that follows the pitch.
Signal Laser03() {
  Signal s(SamplesFor(1.3));
  Oscillator sawA(Wave::Saw);
  Oscillator sawB(Wave::Saw, 0.37);
  Oscillator sub(Wave::Sine);
  Noise noise(0x1A53);
  Lowpass tone;
  Bandpass air;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double hz = Glide(t, 1.15, 2400.0, 70.0);
    const double saws = sawA.Next(hz * 1.007) + sawB.Next(hz * 0.993);
    const double voiced = tone.Process(saws, hz * 4.0);
    const double rush = air.Process(noise.Next(), hz * 2.0, 2.5);
    const double env = Attack(t, 0.006) * (t < 0.7 ? 1.0 : ExpDecay(t - 0.7, 0.2));
    s[i] = (0.5 * voiced + 0.6 * sub.Next(hz * 0.5) + 0.35 * rush) * env;
  }
  return s;
}

// Ship damaged: a heavy, saturated hit with a deep drop.
Signal Bom03() {
  Signal s(SamplesFor(0.65));
  Oscillator drop(Wave::Sine);
  Noise noise(0xB003);
  Lowpass body;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double thump = drop.Next(Glide(t, 0.15, 170.0, 40.0)) * ExpDecay(t, 0.13);
    const double blast = body.Process(noise.Next(), Glide(t, 0.4, 3000.0, 250.0)) *
                         ExpDecay(t, 0.1);
    s[i] = std::tanh(1.8 * (thump + 1.2 * blast)) * Attack(t, 0.002);
  }
  return s;
}

// Ship destroyed: a long, rolling explosion.  A first blast, three later
// bursts, a sub rumble and sparse crackle, all darkening as they fade.
Signal Bom04() {
  constexpr std::array<double, 4> burstAt{0.0, 0.18, 0.43, 0.8};
  constexpr std::array<double, 4> burstGain{1.0, 0.7, 0.55, 0.35};
  Signal s(SamplesFor(2.0));
  Noise noise(0xB004);
  Noise crackleSource(0xC7AC);
  Lowpass body;
  Lowpass darker;  // a second pole: the fading roar must lose its hiss
  Lowpass rumbleFilter;
  Lowpass popFilter;  // turns single-sample crackle into soft pops
  Oscillator sub(Wave::Sine);
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    double env = 0.0;
    for (std::size_t b = 0; b < burstAt.size(); ++b) {
      if (t >= burstAt[b]) {
        const double local = t - burstAt[b];
        env += burstGain[b] * Attack(local, 0.004) * ExpDecay(local, 0.22);
      }
    }
    env += 0.25 * ExpDecay(t, 0.8);  // the long rolling tail
    const double cutoff = Glide(t, 1.8, 5000.0, 160.0);
    const double blast = darker.Process(body.Process(noise.Next(), cutoff), cutoff) * 1.6;
    const double rumble = rumbleFilter.Process(noise.Next(), 120.0) * 4.0;
    const double c = crackleSource.Next();
    const double spark = std::abs(c) > 0.997 ? c * ExpDecay(t, 0.5) : 0.0;
    const double crackle = 4.0 * popFilter.Process(spark, 2500.0);
    const double low = sub.Next(Glide(t, 1.2, 75.0, 28.0)) * ExpDecay(t, 0.6);
    s[i] = std::tanh(1.2 * (1.3 * blast * env + rumble * env + 0.8 * low + 0.6 * crackle)) *
           Attack(t, 0.002);
  }
  return s;
}

// Hyper mode: a rising power-up, a fast arpeggio climbing over a smooth
// glide, ending on a held high note with vibrato.
Signal Bse15() {
  // A minor arpeggio over three octaves, then the top A.
  constexpr std::array<double, 10> steps{220.0, 261.6, 329.6, 440.0, 523.3,
                                         659.3, 880.0, 1046.5, 1318.5, 1760.0};
  constexpr double stepSeconds = 0.055;
  Signal s(SamplesFor(1.15));
  Oscillator lead(Wave::Square);
  Oscillator glide(Wave::Triangle);
  Oscillator vibrato(Wave::Sine);
  Lowpass soften;
  const double arpEnd = stepSeconds * steps.size();
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const std::size_t step = std::min<std::size_t>(steps.size() - 1,
                                                   static_cast<std::size_t>(t / stepSeconds));
    const double wobble = t > arpEnd ? 1.0 + 0.012 * vibrato.Next(7.0) : 1.0;
    const double hz = steps[step] * wobble;
    const bool held = t > arpEnd;
    const double local = held ? t - arpEnd : std::fmod(t, stepSeconds);
    // Each arpeggio step plucks; the final note rings out.
    const double pulse = held ? ExpDecay(local, 0.25) : 0.55 + 0.45 * ExpDecay(local, 0.02);
    const double voice = soften.Process(lead.Next(hz), 4500.0) * pulse;
    const double glideLevel = held ? ExpDecay(local, 0.1) : 1.0;
    const double under = glide.Next(Glide(t, arpEnd, 110.0, 880.0)) * glideLevel;
    s[i] = (0.7 * voice + 0.35 * under) * Attack(t, 0.003);
  }
  return s;
}

constexpr std::array<Effect, 12> kEffects{{
    {"click05.wav", -12.0, 0.005, Click05},
    {"click06.wav", -10.0, 0.01, Click06},
    {"guard01.wav", -15.0, 0.005, Guard01},
    {"metal04.wav", -7.0, 0.1, Metal04},
    {"slash01.wav", -7.0, 0.05, Slash01},
    {"piko1.wav", -13.0, 0.008, Piko1},
    {"hit01.wav", -14.0, 0.01, Hit01},
    {"metal01.wav", -6.0, 0.03, Metal01},
    {"laser03.wav", -3.0, 0.1, Laser03},
    {"bom03.wav", -3.0, 0.08, Bom03},
    {"bom04.wav", -3.0, 0.3, Bom04},
    {"bse15.wav", -6.0, 0.1, Bse15},
}};

}  // namespace

std::span<const Effect> Effects() { return kEffects; }

}  // namespace audiogen
