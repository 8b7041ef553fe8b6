// The recipes of the twelve sound effects.
#include "Effects.h"

#include <array>
#include <cmath>

namespace audiogen {

namespace {

// Menu cursor: a soft, rounded tick that can repeat quickly without nagging.
Signal Click05() {
  Signal s(SamplesFor(0.12));
  Oscillator tone(Wave::Sine);
  Noise noise(0xC105);
  Lowpass soften;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double body = tone.Next(Glide(t, 0.01, 1900.0, 1500.0)) * ExpDecay(t, 0.014);
    const double tap = soften.Process(noise.Next(), 3500.0) * ExpDecay(t, 0.0015);
    s[i] = std::tanh(2.0 * (body + 0.6 * tap));
  }
  return s;
}

// Menu confirm: two bright rising notes, a clear "yes".
Signal Click06() {
  Signal s(SamplesFor(0.3));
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

// Shot hitting: a short, soft, low knock.  Heard about five times a second
// through a whole game, so it is quiet and over in 50 ms: a muted wooden
// body gliding down from 700 Hz with a faint tick on its front, the
// texture of the shooting rather than an event.
Signal Guard01() {
  Signal s(SamplesFor(0.05));
  Oscillator body(Wave::Sine);
  Noise noise(0x6A4D);
  Bandpass edge;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double knock = body.Next(Glide(t, 0.025, 700.0, 430.0)) * ExpDecay(t, 0.008);
    const double tick = edge.Process(noise.Next(), 1800.0, 1.2) * ExpDecay(t, 0.0015);
    s[i] = std::tanh(1.5 * (knock + 0.5 * tick)) * Attack(t, 0.001);
  }
  return s;
}

// The low thump under the big events: a sine falling from `fromHz` to
// `toHz` (60-120 Hz), driven into saturation so that its odd harmonics,
// three and five times higher, let a laptop's small speakers suggest the
// weight they cannot give.
class Thump {
public:
  Thump(double fromHz, double toHz, double glideSeconds, double tau)
      : from_(fromHz), to_(toHz), glide_(glideSeconds), tau_(tau) {}
  double At(double t) {
    const double x = osc_.Next(Glide(t, glide_, from_, to_)) * ExpDecay(t, tau_);
    return std::tanh(2.5 * x) / std::tanh(2.5);
  }

private:
  Oscillator osc_{Wave::Sine};
  double from_, to_, glide_, tau_;
};

// Barrier raised: a shimmering, ringing shield.  Two slightly detuned bells
// beat against each other while a quick upward swish opens it.
Signal Metal04() {
  constexpr std::array<double, 5> ratio{1.0, 2.01, 2.76, 4.07, 5.40};
  constexpr std::array<double, 5> gain{1.0, 0.55, 0.45, 0.25, 0.15};
  constexpr std::array<double, 5> tau{0.38, 0.28, 0.2, 0.13, 0.08};
  const double base = 660.0;
  Signal s(SamplesFor(1.6));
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

// Enemy destroyed: a crunchy burst of coarse noise whose band falls from
// bright to mid, over a short knock and a low thump: clearly more than a
// shot's hit, with the weight of an explosion.
Signal Slash01() {
  Signal s(SamplesFor(0.45));
  Noise noise(0x51A5);
  SampleHold grit;
  Bandpass band;
  Lowpass body;
  Oscillator thump(Wave::Sine);
  Thump weight(120.0, 62.0, 0.12, 0.07);
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double coarse = grit.Process(noise.Next(), Glide(t, 0.4, 12000.0, 3000.0));
    const double crunch = band.Process(coarse, Glide(t, 0.3, 2800.0, 650.0), 1.2);
    const double hiss = body.Process(coarse, Glide(t, 0.3, 6000.0, 900.0));
    const double low = thump.Next(Glide(t, 0.08, 420.0, 160.0)) * ExpDecay(t, 0.04);
    // A 12 ms swell: still a hit, but past a shot's tick from the same
    // frame before it peaks, so the two do not pile up.
    s[i] = (1.6 * crunch * ExpDecay(t, 0.1) + 0.5 * hiss * ExpDecay(t, 0.06) + 0.5 * low +
            0.45 * weight.At(t)) *
           Attack(t, 0.012);
  }
  return s;
}

// Item collected: a high, sweet two-note blip (a fourth up).  Very frequent,
// so it is short and soft-edged.
Signal Piko1() {
  Signal s(SamplesFor(0.14));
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

// Graze: a bright pitched tick, two bell-like partials a fourth apart
// (E7 and A7) struck by a click.  It sits where the ear is keenest and the
// music is thin, so the core scoring action cuts through any bar.
Signal Hit01() {
  Signal s(SamplesFor(0.12));
  Oscillator low(Wave::Sine);
  Oscillator high(Wave::Sine);
  Noise noise(0x4171);
  Highpass click;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double ping = low.Next(2637.0) * ExpDecay(t, 0.016) +
                        0.7 * high.Next(3520.0) * ExpDecay(t, 0.011);
    const double strike = click.Process(noise.Next(), 5000.0) * ExpDecay(t, 0.001);
    s[i] = std::tanh(2.5 * (ping + 0.8 * strike)) * Attack(t, 0.001);
  }
  return s;
}

// Enemy pushing the ship: a hollow metal knock, a falling body with three
// inharmonic partials over it, all above 250 Hz so it is heard on a laptop.
Signal Metal01() {
  struct Partial {
    double hz, gain, tau;
  };
  constexpr std::array<Partial, 3> partials{{{620.0, 0.6, 0.045}, {1130.0, 0.45, 0.03},
                                             {1870.0, 0.3, 0.02}}};
  Signal s(SamplesFor(0.4));
  Oscillator drop(Wave::Triangle);
  std::array<Oscillator, 3> osc{Oscillator(Wave::Sine), Oscillator(Wave::Sine),
                                Oscillator(Wave::Sine)};
  Noise noise(0x3E01);
  Lowpass muffle;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double body = drop.Next(Glide(t, 0.1, 400.0, 260.0)) * ExpDecay(t, 0.06);
    double ring = 0.0;
    for (std::size_t p = 0; p < partials.size(); ++p) {
      ring += osc[p].Next(partials[p].hz) * partials[p].gain * ExpDecay(t, partials[p].tau);
    }
    const double hit = muffle.Process(noise.Next(), 2500.0) * ExpDecay(t, 0.008);
    s[i] = std::tanh(1.8 * (body + ring + 1.2 * hit)) * Attack(t, 0.0015);
  }
  return s;
}

// Bomb released: an impact, then a swirl that follows the spiralling
// shards.  The impact is a bright noise crack over a falling knock; the
// swirl is three detuned saws gliding down through a band-pass whose
// centre circles ever faster around the pitch, with a rush of air.
Signal Laser03() {
  Signal s(SamplesFor(1.7));
  std::array<Oscillator, 3> saws{Oscillator(Wave::Saw), Oscillator(Wave::Saw, 0.37),
                                 Oscillator(Wave::Saw, 0.71)};
  Oscillator knock(Wave::Sine);
  Oscillator circle(Wave::Sine);
  Noise noise(0x1A53);
  Noise airSource(0x1A54);
  Bandpass crack;
  Bandpass swirl;
  Bandpass air;
  Thump weight(110.0, 55.0, 0.12, 0.06);
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    // Impact: loud for the first few tens of milliseconds.
    const double crackle = crack.Process(noise.Next(), 1800.0, 0.8) * ExpDecay(t, 0.03);
    const double thud = knock.Next(Glide(t, 0.12, 520.0, 150.0)) * ExpDecay(t, 0.07);
    // Swirl: the filter's centre circles at 2 Hz rising to 9 Hz.
    const double hz = Glide(t, 1.4, 880.0, 220.0);
    const double spin = circle.Next(Glide(t, 1.2, 2.0, 9.0));
    double chord = 0.0;
    for (std::size_t k = 0; k < saws.size(); ++k) chord += saws[k].Next(hz * (0.993 + 0.007 * k));
    const double centre = hz * 3.0 * (1.0 + 0.6 * spin);
    const double swirled = swirl.Process(chord, centre, 3.0);
    const double rush = air.Process(airSource.Next(), centre * 1.5, 2.0);
    const double sustain = Attack(t, 0.04) * (t < 0.9 ? 1.0 : ExpDecay(t - 0.9, 0.18));
    // The impact driven into saturation, dense and louder than the swirl's
    // loudest turn, so the release strikes before it spins; it swells over
    // 40 ms, past the tick and the swell of a shot hit and a kill from the
    // same frame, so their onsets do not pile up.
    const double impact = 4.0 * std::tanh(3.0 * (1.5 * crackle + 0.8 * thud)) * Attack(t, 0.04);
    s[i] = (impact + 2.2 * weight.At(t) * Attack(t, 0.03) + sustain * (0.59 * swirled + 0.21 * rush)) *
           Attack(t, 0.001);
  }
  return s;
}

// Ship damaged: a heavy, saturated crunch with a metal clang in it: the
// weight is in the low mids, where small speakers still give it.  It swells
// over 30 ms, past the tick of a shot hit and the peak of a kill from the
// same frame, so that the three stay clear of full scale on the music.
Signal Bom03() {
  constexpr std::array<double, 3> clangHz{523.0, 790.0, 1240.0};
  Signal s(SamplesFor(0.75));
  Oscillator drop(Wave::Sine);
  std::array<Oscillator, 3> clang{Oscillator(Wave::Sine), Oscillator(Wave::Sine),
                                  Oscillator(Wave::Sine)};
  Noise noise(0xB003);
  Bandpass crunch;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    const double thump = drop.Next(Glide(t, 0.12, 260.0, 90.0)) * ExpDecay(t, 0.09);
    const double blast = crunch.Process(noise.Next(), Glide(t, 0.4, 1600.0, 450.0), 0.9) *
                         ExpDecay(t, 0.11);
    double ring = 0.0;
    for (std::size_t k = 0; k < clang.size(); ++k) ring += clang[k].Next(clangHz[k]) / (1.0 + k);
    s[i] = std::tanh(1.2 * (0.5 * thump + 2.2 * blast + 0.35 * ring * ExpDecay(t, 0.12))) *
           Attack(t, 0.03);
  }
  return s;
}

// Ship destroyed: a long, rolling explosion.  A first blast, three later
// bursts, a low-mid roar and sparse crackle, all darkening as they fade.
Signal Bom04() {
  constexpr std::array<double, 4> burstAt{0.0, 0.18, 0.43, 0.8};
  constexpr std::array<double, 4> burstGain{1.0, 0.7, 0.55, 0.35};
  Signal s(SamplesFor(2.4));
  Noise noise(0xB004);
  Noise crackleSource(0xC7AC);
  Bandpass body;
  Lowpass darker;  // the fading roar must lose its hiss
  Lowpass popFilter;  // turns single-sample crackle into soft pops
  Oscillator sub(Wave::Sine);
  Thump weight(100.0, 55.0, 0.3, 0.14);
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const double t = TimeOf(i);
    double env = 0.0;
    for (std::size_t b = 0; b < burstAt.size(); ++b) {
      if (t >= burstAt[b]) {
        const double local = t - burstAt[b];
        env += burstGain[b] * Attack(local, 0.004) * ExpDecay(local, 0.16);
      }
    }
    env += 0.2 * ExpDecay(t, 0.45);  // the rolling tail
    const double centre = Glide(t, 1.8, 1500.0, 350.0);
    const double roar = body.Process(noise.Next(), centre, 0.7);
    const double blast = darker.Process(roar, Glide(t, 1.8, 5000.0, 700.0)) * 2.2;
    const double c = crackleSource.Next();
    const double spark = std::abs(c) > 0.996 ? c * ExpDecay(t, 0.5) : 0.0;
    const double crackle = 4.0 * popFilter.Process(spark, 3000.0);
    const double low = sub.Next(Glide(t, 0.6, 180.0, 70.0)) * ExpDecay(t, 0.3);
    // The whole swells over 25 ms: still a blast, but a shot's tick from
    // the same frame is over before it peaks, so the two do not pile up.
    s[i] = std::tanh(0.6 * (blast * env + 0.35 * low + 0.6 * crackle + 0.35 * weight.At(t))) *
           Attack(t, 0.025);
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
  Signal s(SamplesFor(1.6));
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
    s[i] = (0.7 * voice + 0.35 * under) * Attack(t, 0.01);
  }
  return s;
}

constexpr std::array<Effect, 12> EffectTable{{
    {"click05.wav", -10.0, 0.01, Click05},
    {"click06.wav", -10.0, 0.01, Click06},
    {"guard01.wav", -14.0, 0.015, Guard01},
    {"metal04.wav", -10.0, 0.2, Metal04},
    {"slash01.wav", -10.0, 0.05, Slash01},
    {"piko1.wav", -10.5, 0.008, Piko1},
    {"hit01.wav", -12.0, 0.01, Hit01},
    {"metal01.wav", -9.0, 0.03, Metal01},
    {"laser03.wav", -7.0, 0.15, Laser03},
    {"bom03.wav", -8.0, 0.08, Bom03},
    {"bom04.wav", -7.0, 0.3, Bom04},
    {"bse15.wav", -15.0, 0.15, Bse15},
}};

}  // namespace

std::span<const Effect> Effects() { return EffectTable; }

}  // namespace audiogen
