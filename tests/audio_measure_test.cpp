// The audio measures that judge the effects and the tune: the loudness
// meter against the broadcast standard's filter table and its reference
// tones, the band shares, the silence finder and a whole game's effect
// shares on signals whose answer is known.  A meter that reads a few
// tenths of a dB off moves every figure in docs/audio.md.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "Bands.h"
#include "Capture.h"
#include "Loudness.h"
#include "PlayMix.h"
#include "Silence.h"

namespace {

using audiomeasure::BiquadCoefficients;
using audiomeasure::Capture;

// The K-weighting's two stages at 48 kHz as the standard prints them.
constexpr BiquadCoefficients TableShelf{1.53512485958697, -2.69169618940638, 1.19839281085285,
                                        -1.69065929318241, 0.73248077421585};
constexpr BiquadCoefficients TableHighPass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};

double GainDb(const BiquadCoefficients& k, double hz, int rate) {
  const std::complex<double> z = std::polar(1.0, -2 * std::numbers::pi * hz / rate);
  return 20 * std::log10(std::abs((k.b0 + k.b1 * z + k.b2 * z * z) / (1.0 + k.a1 * z + k.a2 * z * z)));
}

double WeightingDb(const std::array<BiquadCoefficients, 2>& k, double hz, int rate) {
  return GainDb(k[0], hz, rate) + GainDb(k[1], hz, rate);
}

TEST(AudioMeasureLoudness, KWeightingIsTheStandardsTableAt48kHz) {
  const std::array<BiquadCoefficients, 2> k = audiomeasure::KWeighting(48000);
  const std::array<BiquadCoefficients, 2> table{TableShelf, TableHighPass};
  for (int stage = 0; stage < 2; ++stage) {
    SCOPED_TRACE(stage == 0 ? "shelf" : "high-pass");
    const BiquadCoefficients& got = k[size_t(stage)];
    const BiquadCoefficients& want = table[size_t(stage)];
    EXPECT_NEAR(got.b0, want.b0, 1e-12);
    EXPECT_NEAR(got.b1, want.b1, 1e-12);
    EXPECT_NEAR(got.b2, want.b2, 1e-12);
    EXPECT_NEAR(got.a1, want.a1, 1e-12);
    EXPECT_NEAR(got.a2, want.a2, 1e-12);
  }
}

// Redesigned for another rate, the filter keeps the table's response; the
// 48 kHz numbers used at 44.1 kHz would shift it by tenths of a dB.
TEST(AudioMeasureLoudness, KWeightingKeepsItsResponseAtOtherRates) {
  const std::array<BiquadCoefficients, 2> table{TableShelf, TableHighPass};
  struct Case {
    int rate;
    double upToHz, toleranceDb;
  };
  for (const Case& c : {Case{44100, 15000, 0.01}, Case{22050, 8000, 0.1}}) {
    SCOPED_TRACE(c.rate);
    const std::array<BiquadCoefficients, 2> k = audiomeasure::KWeighting(c.rate);
    for (double hz : {20.0, 40.0, 100.0, 500.0, 997.0, 1682.0, 3000.0, 6000.0, 8000.0, 15000.0}) {
      if (hz > c.upToHz) continue;
      SCOPED_TRACE(hz);
      EXPECT_NEAR(WeightingDb(k, hz, c.rate), WeightingDb(table, hz, 48000), c.toleranceDb);
    }
  }
  // The wrong way round is caught: the 48 kHz table run at 44.1 kHz.
  EXPECT_GT(std::abs(WeightingDb(table, 2000, 44100) - WeightingDb(table, 2000, 48000)), 0.1);
}

struct Tone {
  double seconds, hz, dbfs;
};

// Tones one after another, in the left channel only or in both.
Capture Tones(const std::vector<Tone>& tones, bool bothChannels) {
  Capture c;
  for (const Tone& t : tones) {
    const double amplitude = std::pow(10.0, t.dbfs / 20.0);
    const size_t n = size_t(t.seconds * audiomeasure::Rate);
    for (size_t i = 0; i < n; ++i) {
      const float x = float(amplitude * std::sin(2 * std::numbers::pi * t.hz * double(i) / audiomeasure::Rate));
      c.left.push_back(x);
      c.right.push_back(bothChannels ? x : 0.0f);
    }
  }
  return c;
}

// The reference tones: a full-scale 1 kHz sine in one channel is -3.01
// LUFS, the same tone in both channels sums to 0; 997 Hz at -20 dBFS in
// one channel is -23.0.  Momentary, short-term and gated loudness agree on
// a steady tone.
TEST(AudioMeasureLoudness, SteadyTonesReadTheirReferenceLoudness) {
  struct Case {
    double hz, dbfs;
    bool both;
    double lufs;
  };
  for (const Case& c : {Case{1000, 0, false, -3.01}, Case{1000, 0, true, 0.0},
                        Case{997, -20, false, -23.0}, Case{1000, -23, true, -23.0}}) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz at " << c.dbfs << " dBFS, both " << c.both);
    const Capture tone = Tones({{5.0, c.hz, c.dbfs}}, c.both);
    EXPECT_NEAR(audiomeasure::MomentaryMax(tone), c.lufs, 0.02);
    const std::vector<double> shortTerm = audiomeasure::ShortTerm(tone);
    ASSERT_FALSE(shortTerm.empty());
    EXPECT_NEAR(shortTerm.back(), c.lufs, 0.02);
    EXPECT_NEAR(audiomeasure::Integrated(tone), c.lufs, 0.02);
  }
  // The treble shelf: 8 kHz is heard about 4 dB over its level.
  EXPECT_NEAR(audiomeasure::MomentaryMax(Tones({{1.0, 8000, -20}}, true)), -20 + 4.04 - 0.691, 0.05);
}

// Gating: quiet stretches under the relative gate (mean - 10 LU) and under
// -70 LUFS leave the gated loudness of the loud part.
TEST(AudioMeasureLoudness, GatingLeavesQuietStretchesOut) {
  const Capture relative = Tones({{10, 1000, -36}, {60, 1000, -23}, {10, 1000, -36}}, true);
  EXPECT_NEAR(audiomeasure::Integrated(relative), -23.0, 0.1);
  const Capture absolute =
      Tones({{10, 1000, -72}, {10, 1000, -36}, {60, 1000, -23}, {10, 1000, -36}, {10, 1000, -72}}, true);
  EXPECT_NEAR(audiomeasure::Integrated(absolute), -23.0, 0.1);
}

TEST(AudioMeasureBands, ToneEnergyLandsInItsBand) {
  struct Case {
    double hz;
    size_t band;
  };
  for (const Case& c : {Case{50, 0}, Case{200, 1}, Case{1000, 2}, Case{3500, 2}, Case{6000, 3}}) {
    SCOPED_TRACE(c.hz);
    const std::array<double, 4> shares = audiomeasure::BandShares(Tones({{0.5, c.hz, -10}}, true).Mono());
    EXPECT_GE(shares[c.band], 0.97);
  }
  const std::vector<float> two = Tones({{0.5, 1000, -10}}, true).Mono();
  EXPECT_NEAR(audiomeasure::ShareBetween(two, 900, 1100), 1.0, 0.02);
  EXPECT_LE(audiomeasure::ShareBetween(two, 2000, 4000), 0.01);
  EXPECT_NEAR(audiomeasure::CentroidHz(two), 1000, 15);
  const Capture pair = Tones({{0.5, 500, -10}}, true);
  Capture mixed = Tones({{0.5, 2000, -10}}, true);
  for (size_t i = 0; i < mixed.left.size(); ++i) mixed.left[i] = mixed.right[i] = mixed.left[i] + pair.left[i];
  EXPECT_NEAR(audiomeasure::CentroidHz(mixed.Mono()), 1250, 20) << "two equal tones: halfway";
  EXPECT_EQ(audiomeasure::CentroidHz(std::vector<float>(1000, 0.0f)), 0.0);
}

// A hole in the sound is found to the millisecond; quiet sound under the
// -60 dBFS line counts as silence, sound over it does not.
TEST(AudioMeasureSilence, LongestHoleBetweenSounds) {
  const Capture c = Tones({{0.5, 440, -20}, {0.150, 440, -200}, {0.3, 440, -50}, {0.080, 440, -70},
                           {0.5, 440, -20}},
                          true);
  const audiomeasure::Stretch hole = audiomeasure::LongestSilence(c, 0, c.Seconds());
  EXPECT_NEAR(hole.seconds, 0.150, 0.002);
  EXPECT_NEAR(hole.from, 0.5, 0.002);
  const audiomeasure::Stretch span = audiomeasure::SoundingSpan(Tones({{0.2, 440, -200}, {0.3, 440, -20}}, true));
  EXPECT_NEAR(span.from, 0.2, 0.002);
  EXPECT_NEAR(span.seconds, 0.3, 0.002);
  // The clock holds over a tune's length: a hole three minutes in.
  const Capture late = Tones({{180, 440, -20}, {0.120, 440, -200}, {0.5, 440, -20}}, false);
  const audiomeasure::Stretch lateHole = audiomeasure::LongestSilence(late, 175, 185);
  EXPECT_NEAR(lateHole.from, 180.0, 0.002);
  EXPECT_NEAR(lateHole.seconds, 0.120, 0.002);
}

// A whole game's shares: the starts read from a trace's "sounds" lists, and
// each start heard until its wave ends or the channel is started again, as
// the mixer plays it.  A sound restarted every three frames is heard three
// frames at a time, not whole.
TEST(AudioMeasurePlay, SharesFollowTheTracesStartsAndRestartsCutASound) {
  const std::filesystem::path trace =
      std::filesystem::temp_directory_path() / ("vantorel-shares-" + std::to_string(::getpid()) + ".jsonl");
  {
    std::ofstream out(trace);
    out << "{\"frame\":0,\"sounds\":[],\"mci\":[]}\n"
           "{\"frame\":1,\"sounds\":[2,4],\"mci\":[]}\n"
           "{\"frame\":2,\"sounds\":[],\"mci\":[]}\n"
           "{\"frame\":3,\"sounds\":[],\"mci\":[]}\n"
           "{\"frame\":4,\"sounds\":[2,11],\"mci\":[]}\n";
  }
  const std::vector<std::vector<int>> starts = audiomeasure::StartsOfTrace(trace.string());
  std::filesystem::remove(trace);
  ASSERT_EQ(starts.size(), 5u);
  EXPECT_TRUE(starts[0].empty());
  EXPECT_EQ(starts[1], (std::vector<int>{2, 4}));
  EXPECT_EQ(starts[4], (std::vector<int>{2, 11}));

  // Constant waves of known energy per sample: 0.5 for ten frames on
  // channel 2, 1.0 for one frame on channel 4; channel 11 silent.
  std::array<Capture, audiomeasure::EffectCount> waves;
  constexpr int Frame = audiomeasure::SamplesPerFrame;
  waves[2].left.assign(10 * Frame, 0.5f);
  waves[4].left.assign(Frame, 1.0f);
  waves[11].left.assign(Frame, 0.0f);
  const auto shares = audiomeasure::SharesOf(starts, waves);
  EXPECT_EQ(shares[2].starts, 2);
  EXPECT_EQ(shares[4].starts, 1);
  EXPECT_EQ(shares[11].starts, 1);
  EXPECT_EQ(shares[0].starts, 0);
  // Channel 2: three frames cut by the restart, then the whole ten.
  EXPECT_NEAR(shares[2].energy, 0.25 * (3 + 10) * Frame, 1e-6);
  EXPECT_NEAR(shares[4].energy, 1.0 * Frame, 1e-6);
  EXPECT_EQ(shares[11].energy, 0.0);
}

}  // namespace
