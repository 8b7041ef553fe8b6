// The generated sounds and music: valid files the mixer will load, clean
// enough to play over and over, and the same bytes from every build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bands.h"
#include "Capture.h"
#include "Loudness.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path DataDir = VANTOREL_DATA_DIR;
const fs::path ToolDir = fs::path(VANTOREL_BIN_DIR) / "tools" / "audiogen";

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Le(const Bytes& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

double Dbfs(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9) / 32768.0); }

// ---- Sound effects ----------------------------------------------------

struct Pcm {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

// Reads the canonical 44-byte layout; nullopt names nothing, the caller's
// expectations say what is wrong.
std::optional<Pcm> ParseCanonicalWav(const Bytes& b) {
  if (b.size() < 44) return std::nullopt;
  const auto tag = [&](std::size_t at, const char* t) { return std::equal(t, t + 4, &b[at]); };
  if (!tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data")) {
    return std::nullopt;
  }
  if (Le(b, 4, 4) != b.size() - 8 || Le(b, 16, 4) != 16 || Le(b, 20, 2) != 1) return std::nullopt;
  const std::uint32_t dataBytes = Le(b, 40, 4);
  if (dataBytes != b.size() - 44 || dataBytes % 2 != 0) return std::nullopt;
  Pcm pcm;
  pcm.channels = static_cast<int>(Le(b, 22, 2));
  pcm.rate = static_cast<int>(Le(b, 24, 4));
  pcm.bits = static_cast<int>(Le(b, 34, 2));
  if (Le(b, 28, 4) != static_cast<std::uint32_t>(pcm.rate * pcm.channels * pcm.bits / 8)) {
    return std::nullopt;
  }
  for (std::size_t i = 44; i + 1 < b.size(); i += 2) {
    pcm.samples.push_back(static_cast<std::int16_t>(Le(b, i, 2)));
  }
  return pcm;
}

struct EffectCase {
  const char* file;
  double maxSeconds;
  double minPeakDb;  // balance: the biggest events near -7 dBFS, the rest under
  double maxPeakDb;
  bool thump;  // a kill, the bomb, the ship's death: weight under 120 Hz
};

// The shot's hit sounds about five times a second through a whole game:
// short and well under the rest, so that it never carries the mix.
constexpr EffectCase EffectCases[] = {
    {"click05.wav", 0.25, -14, -8, false},   {"click06.wav", 0.4, -14, -8, false},
    {"guard01.wav", 0.06, -16, -12, false},  {"metal04.wav", 2.5, -12, -7, false},
    {"slash01.wav", 1.0, -13, -7, true},     {"piko1.wav", 0.2, -14, -8, false},
    {"hit01.wav", 0.2, -14, -8, false},      {"metal01.wav", 1.0, -12, -7, false},
    {"laser03.wav", 2.5, -8, -6.5, true},    {"bom03.wav", 1.5, -9, -7, false},
    {"bom04.wav", 2.5, -8, -6.5, true},      {"bse15.wav", 2.5, -16, -8, false},
};

std::vector<std::int16_t> EffectSamples(const char* file) {
  const std::optional<Pcm> pcm = ParseCanonicalWav(ReadBytes(DataDir / "wave" / file));
  return pcm ? pcm->samples : std::vector<std::int16_t>{};
}

// The effect as the mixer plays it: the mono sound on both speakers.
audiomeasure::Capture AsPlayed(const std::vector<std::int16_t>& s) {
  audiomeasure::Capture c;
  for (std::int16_t x : s) c.left.push_back(static_cast<float>(x / 32768.0));
  c.right = c.left;
  return c;
}

double RmsDb(const std::vector<std::int16_t>& s, std::size_t from, std::size_t n) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + n; ++i) sum += static_cast<double>(s[i]) * s[i];
  return Dbfs(std::sqrt(sum / static_cast<double>(n)));
}

TEST(AudioDataEffects, EveryEffectIsCleanShortMonoPcm) {
  for (const EffectCase& c : EffectCases) {
    SCOPED_TRACE(c.file);
    const std::optional<Pcm> pcm = ParseCanonicalWav(ReadBytes(DataDir / "wave" / c.file));
    ASSERT_TRUE(pcm.has_value()) << "not a canonical 44-byte-header PCM RIFF WAVE file";
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_EQ(pcm->rate, 44100);
    EXPECT_EQ(pcm->bits, 16);
    const std::vector<std::int16_t>& s = pcm->samples;
    ASSERT_GT(s.size(), 441u) << "shorter than 10 ms";
    EXPECT_LE(s.size() / 44100.0, c.maxSeconds);

    double sumSquares = 0.0;
    double sum = 0.0;
    int peak = 0;
    for (std::int16_t x : s) {
      sumSquares += static_cast<double>(x) * x;
      sum += x;
      peak = std::max(peak, std::abs(static_cast<int>(x)));
    }
    const double n = static_cast<double>(s.size());
    EXPECT_GT(Dbfs(std::sqrt(sumSquares / n)), -45.0) << "practically silent";
    EXPECT_LT(peak, 32767) << "touches full scale: clipped";
    EXPECT_GE(Dbfs(peak), c.minPeakDb);
    EXPECT_LE(Dbfs(peak), c.maxPeakDb);
    EXPECT_LT(std::abs(sum / n), 300.0) << "DC offset";

    // Faded in and out: the ends lie at zero and the first and last half
    // millisecond stay well below the peak, so starting or cutting off the
    // sound makes no click.
    EXPECT_LT(std::abs(s.front()), 100);
    EXPECT_LT(std::abs(s.back()), 100);
    const std::size_t edge = 22;
    for (std::size_t i = 0; i < edge; ++i) {
      EXPECT_LE(std::abs(s[i]), 0.6 * peak) << "sample " << i;
      EXPECT_LE(std::abs(s[s.size() - 1 - i]), 0.6 * peak) << "sample " << s.size() - 1 - i;
    }
  }
}

// Every effect must be heard on a laptop's small speakers: most of its
// energy lies from 300 Hz to 4 kHz.  The big events (a kill, the bomb, the
// ship's death) carry a thump of 60-120 Hz under that, a real share of
// their energy but never most of it; the rest keep out of the sub-bass.
// No effect is lost beside another: the loudest 400 ms of each lie within
// 10 LU of one another, but for the shot's hit, which stays well under a
// kill (3 LU at least) and is still heard (within 14 LU of it).
TEST(AudioDataEffects, EveryEffectIsAudibleOnSmallSpeakersAndWithinOneLoudnessRange) {
  double loudest = -100.0, softest = 0.0, kill = 0.0, hit = 0.0;
  for (const EffectCase& c : EffectCases) {
    SCOPED_TRACE(c.file);
    const std::vector<std::int16_t> s = EffectSamples(c.file);
    ASSERT_FALSE(s.empty());
    const audiomeasure::Capture played = AsPlayed(s);
    const std::vector<float> mono = played.Mono();
    const std::array<double, 4> bands = audiomeasure::BandShares(mono);
    if (c.thump) {
      EXPECT_GE(bands[2], 0.4) << "share from 300 Hz to 4 kHz";
      EXPECT_LE(bands[0], 0.35) << "share under 100 Hz";
      EXPECT_GE(audiomeasure::ShareBetween(mono, 60.0, 120.0), 0.05) << "no thump";
    } else {
      EXPECT_GE(bands[2], 0.55) << "share from 300 Hz to 4 kHz";
      EXPECT_LE(bands[0], 0.1) << "share under 100 Hz";
    }
    const double loudness = audiomeasure::MomentaryMax(played);
    if (std::string(c.file) == "guard01.wav") {
      hit = loudness;
      continue;
    }
    if (std::string(c.file) == "slash01.wav") kill = loudness;
    loudest = std::max(loudest, loudness);
    softest = std::min(softest, loudness);
  }
  EXPECT_LE(loudest - softest, 10.0) << "from " << softest << " to " << loudest << " LUFS";
  EXPECT_GE(kill - hit, 3.0) << "a kill no louder than a shot's hit";
  EXPECT_LE(kill - hit, 14.0) << "the shot's hit is lost";
}

// The graze is the core scoring action: a bright, pitched tick, its energy
// in the 2-4.5 kHz band where the ear is keenest and the music is thin.
TEST(AudioDataEffects, GrazeIsABrightPitchedTick) {
  const std::vector<std::int16_t> s = EffectSamples("hit01.wav");
  ASSERT_FALSE(s.empty());
  const std::vector<float> mono = AsPlayed(s).Mono();
  EXPECT_GE(audiomeasure::ShareBetween(mono, 2000.0, 4500.0), 0.8);
  // Pitched, not a band of noise: two narrow partials hold most of it.
  EXPECT_GE(audiomeasure::ShareBetween(mono, 2550.0, 2730.0) +
                audiomeasure::ShareBetween(mono, 3420.0, 3620.0),
            0.6);
  EXPECT_LE(s.size() / 44100.0, 0.15) << "a tick, short enough to repeat every fourth frame";
}

// The swirl's period: the lag of the strongest repeat of a series (one
// value per 10 ms), and how strong it is (1 for a perfect repeat).
struct Repeat {
  double seconds = 0.0, strength = 0.0;
};

Repeat RepeatOf(std::vector<double> x) {
  double mean = 0.0;
  for (double v : x) mean += v / static_cast<double>(x.size());
  for (double& v : x) v -= mean;
  const auto correlation = [&](std::size_t lag) {
    double sum = 0.0;
    for (std::size_t i = 0; i + lag < x.size(); ++i) sum += x[i] * x[i + lag];
    return sum / static_cast<double>(x.size() - lag);
  };
  const double zero = correlation(0);
  std::size_t lag = 1;
  while (lag < x.size() / 2 && correlation(lag) > 0) ++lag;  // past the first dip
  Repeat best;
  for (; lag < x.size() / 2; ++lag) {
    const double c = correlation(lag) / zero;
    if (c > best.strength) best = {static_cast<double>(lag) / 100.0, c};
  }
  return best;
}

// The bomb: an impact that strikes before the swirl, loudest in its first
// 50 ms and well over what follows; then a swirl, its brightness circling
// like the spiralling shards, turning faster as they speed away.
TEST(AudioDataEffects, BombStrikesThenSwirlsEverFaster) {
  const std::vector<std::int16_t> s = EffectSamples("laser03.wav");
  ASSERT_GT(s.size(), 44100u * 13 / 10);
  constexpr std::size_t TenMs = 441;
  double onset = -200.0, later = -200.0;
  for (std::size_t at = 0; at + TenMs <= s.size(); at += TenMs / 4) {
    const double level = RmsDb(s, at, TenMs);
    if (at < 5 * TenMs) onset = std::max(onset, level);
    if (at >= 15 * TenMs) later = std::max(later, level);
  }
  EXPECT_GE(onset, later + 2.0) << "the impact under the swirl";
  EXPECT_GE(onset, RmsDb(s, 12 * TenMs, 10 * TenMs) + 6.0) << "no strike: as loud as what follows";

  const std::vector<float> mono = AsPlayed(s).Mono();
  const auto brightness = [&](double from, double to) {
    std::vector<double> series;
    for (double t = from; t < to; t += 0.01) {
      const auto a = mono.begin() + static_cast<long>(t * 44100);
      series.push_back(audiomeasure::CentroidHz(std::vector<float>(a, a + 2 * TenMs)));
    }
    return RepeatOf(series);
  };
  const Repeat early = brightness(0.1, 0.7), late = brightness(0.7, 1.3);
  EXPECT_GE(early.strength, 0.4) << "no swirl early on";
  EXPECT_GE(late.strength, 0.4) << "no swirl late on";
  EXPECT_GE(early.seconds, 0.2);
  EXPECT_LE(late.seconds, 0.2);
  EXPECT_GE(early.seconds, 1.5 * late.seconds) << "the swirl does not speed up";
}

// No tail is cut short: each sound has died away by itself, 30 dB under
// its loudest moment, before its last 10 ms of fade.
TEST(AudioDataEffects, EveryEffectDiesAwayBeforeItsEnd) {
  constexpr std::size_t TenMsSamples = 441;  // 10 ms
  for (const EffectCase& c : EffectCases) {
    SCOPED_TRACE(c.file);
    const std::vector<std::int16_t> s = EffectSamples(c.file);
    ASSERT_GT(s.size(), 3 * TenMsSamples);
    double loudest = -200.0;
    for (std::size_t at = 0; at + TenMsSamples <= s.size(); at += TenMsSamples / 2) {
      loudest = std::max(loudest, RmsDb(s, at, TenMsSamples));
    }
    EXPECT_LE(RmsDb(s, s.size() - 2 * TenMsSamples, TenMsSamples), loudest - 30.0);
  }
}

// Effects that one frame starts together (a bomb among kills and shot
// hits; the ship destroyed or damaged likewise; hyper mode with grazes and
// hits; grazes and hits frame after frame) sum to no more than -3 dBFS:
// their onsets do not pile up.  Laid on the tune's loudest bar the sum
// stays under full scale (tests/audio_mix_test.cpp, docs/audio.md).
TEST(AudioDataEffects, EffectsStartedTogetherLeaveRoomForTheTune) {
  const std::vector<std::vector<const char*>> piles{
      {"laser03.wav", "slash01.wav", "guard01.wav"},
      {"bom04.wav", "slash01.wav", "guard01.wav"},
      {"bom03.wav", "slash01.wav", "guard01.wav"},
      {"bse15.wav", "hit01.wav", "guard01.wav"},
      {"hit01.wav", "guard01.wav"},
  };
  for (const auto& pile : piles) {
    SCOPED_TRACE(pile[0]);
    std::vector<double> sum;
    for (const char* file : pile) {
      const std::vector<std::int16_t> s = EffectSamples(file);
      ASSERT_FALSE(s.empty()) << file;
      sum.resize(std::max(sum.size(), s.size()), 0.0);
      for (std::size_t i = 0; i < s.size(); ++i) sum[i] += s[i];
    }
    double peak = 0.0;
    for (double x : sum) peak = std::max(peak, std::abs(x));
    EXPECT_LE(Dbfs(peak), -3.0);
  }
}

// ---- Music -----------------------------------------------------------

struct Smf {
  int format = -1;
  int division = 0;
  std::map<std::uint32_t, std::uint32_t> tempo;  // tick -> microseconds per quarter
  std::uint32_t lastTick = 0;
  struct Track {
    int notes = 0;
    int stuckNotes = 0;     // note ons never ended
    int strayNoteOffs = 0;  // offs without a sounding note
    std::uint32_t firstNoteTick = UINT32_MAX;
    std::uint32_t lastNoteOnTick = 0;
    std::map<int, std::uint32_t> programAt;  // channel -> tick of its first program change
    std::map<int, int> notesByChannel;
  };
  std::vector<Track> tracks;
};

// A small Standard MIDI File reader: header, chunks, variable-length delta
// times, running status, meta and sysex events.  Throws on malformed input.
class SmfReader {
 public:
  explicit SmfReader(const Bytes& b) : b_(b), end_(b.size()) {}

  Smf Read() {
    Expect("MThd");
    if (U32() != 6) Fail("header length");
    Smf smf;
    smf.format = static_cast<int>(U16());
    const int count = static_cast<int>(U16());
    smf.division = static_cast<int>(U16());
    if (smf.division <= 0 || smf.division >= 0x8000) Fail("division");
    for (int i = 0; i < count; ++i) smf.tracks.push_back(ReadTrack(smf));
    return smf;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + " at byte " + std::to_string(at_));
  }
  std::uint8_t U8() {
    if (at_ >= end_) Fail("unexpected end");
    return b_[at_++];
  }
  std::uint32_t U16() {
    const std::uint32_t high = U8();
    return high << 8 | U8();
  }
  std::uint32_t U32() {
    const std::uint32_t high = U16();
    return high << 16 | U16();
  }
  std::uint32_t VarLen() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t c = U8();
      v = v << 7 | (c & 0x7F);
      if ((c & 0x80) == 0) return v;
    }
    Fail("variable-length number longer than four bytes");
  }
  void Expect(const char* tag) {
    for (int i = 0; i < 4; ++i) {
      if (U8() != static_cast<std::uint8_t>(tag[i])) Fail(std::string("expected ") + tag);
    }
  }

  Smf::Track ReadTrack(Smf& smf) {
    end_ = b_.size();
    Expect("MTrk");
    const std::uint32_t length = U32();
    if (length > b_.size() - at_) Fail("track runs past the file");
    end_ = at_ + length;
    Smf::Track track;
    std::map<int, int> sounding;  // channel * 128 + key -> count
    std::uint32_t tick = 0;
    std::uint8_t running = 0;
    bool ended = false;
    while (!ended) {
      tick += VarLen();
      std::uint8_t status = U8();
      if (status < 0x80) {  // running status: this byte is already data
        if (running == 0) Fail("data byte without a status");
        status = running;
        --at_;
      }
      if (status == 0xFF) {
        const std::uint8_t type = U8();
        const std::uint32_t len = VarLen();
        if (len > end_ - at_) Fail("meta event runs past the track");
        if (type == 0x51) {
          if (len != 3) Fail("tempo length");
          smf.tempo[tick] = static_cast<std::uint32_t>(b_[at_]) << 16 |
                            static_cast<std::uint32_t>(b_[at_ + 1]) << 8 | b_[at_ + 2];
        }
        ended = type == 0x2F;
        at_ += len;
        running = 0;
      } else if (status == 0xF0 || status == 0xF7) {
        const std::uint32_t len = VarLen();
        if (len > end_ - at_) Fail("sysex runs past the track");
        at_ += len;
        running = 0;
      } else if (status >= 0x80 && status < 0xF0) {
        running = status;
        const int kind = status & 0xF0;
        const int channel = status & 0x0F;
        const int d1 = U8();
        const int d2 = kind == 0xC0 || kind == 0xD0 ? 0 : U8();
        if (d1 > 127 || d2 > 127) Fail("data byte above 127");
        const int voice = channel * 128 + d1;
        if (kind == 0x90 && d2 > 0) {
          ++sounding[voice];
          ++track.notes;
          ++track.notesByChannel[channel];
          track.firstNoteTick = std::min(track.firstNoteTick, tick);
          track.lastNoteOnTick = std::max(track.lastNoteOnTick, tick);
        } else if (kind == 0x80 || kind == 0x90) {
          if (sounding[voice] > 0) {
            --sounding[voice];
          } else {
            ++track.strayNoteOffs;
          }
        } else if (kind == 0xC0 && track.programAt.count(channel) == 0) {
          track.programAt[channel] = tick;
        }
      } else {
        Fail("unsupported status byte");
      }
    }
    if (at_ != end_) Fail("bytes after end of track");
    for (const auto& [voice, count] : sounding) track.stuckNotes += count;
    smf.lastTick = std::max(smf.lastTick, tick);
    return track;
  }

  const Bytes& b_;
  std::size_t at_ = 0;
  std::size_t end_;
};

double LengthSeconds(const Smf& smf) {
  double seconds = 0.0;
  std::uint32_t tick = 0;
  std::uint32_t micros = 500000;  // the default until the first tempo event
  for (const auto& [at, value] : smf.tempo) {
    if (at >= smf.lastTick) break;
    seconds += static_cast<double>(at - tick) * micros / 1e6 / smf.division;
    tick = at;
    micros = value;
  }
  return seconds + static_cast<double>(smf.lastTick - tick) * micros / 1e6 / smf.division;
}

// A hand-written file that leans on running status, a tempo change and a
// note off written as note on with velocity 0: the reader must agree on
// the notes and the length, or the checks on the real tune mean nothing.
TEST(AudioDataMusic, ReaderHandlesRunningStatusAndTempoChanges) {
  const Bytes file{
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xE0,  // type 1, one track, 480 ppq
      'M', 'T', 'r', 'k', 0, 0, 0, 30,
      0x00, 0xC9, 0x00,                    // program change, channel 10
      0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 120 bpm
      0x00, 0x99, 36, 100,                 // kick on
      0x83, 0x60, 36, 0,                   // 480 ticks later, off (running status)
      0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // 60 bpm
      0x83, 0x60, 0xFF, 0x2F, 0x00};       // 480 ticks later: end
  const Smf smf = SmfReader(file).Read();
  ASSERT_EQ(smf.tracks.size(), 1u);
  EXPECT_EQ(smf.tracks[0].notesByChannel.at(9), 1);
  EXPECT_EQ(smf.tracks[0].stuckNotes, 0);
  EXPECT_EQ(smf.tracks[0].strayNoteOffs, 0);
  EXPECT_DOUBLE_EQ(LengthSeconds(smf), 0.5 + 1.0);

  Bytes cut = file;
  cut.resize(cut.size() - 2);
  EXPECT_THROW(SmfReader(cut).Read(), std::runtime_error);
}

TEST(AudioDataMusic, TuneIsALoopableGeneralMidiFileOfTheRightLength) {
  Smf smf;
  ASSERT_NO_THROW(smf = SmfReader(ReadBytes(DataDir / "music.mid")).Read());
  EXPECT_EQ(smf.format, 1);
  ASSERT_GE(smf.tracks.size(), 6u)
      << "a tempo track, lead, second voice, chords, bass and drums";
  ASSERT_FALSE(smf.tempo.empty());
  EXPECT_EQ(smf.tempo.begin()->first, 0u) << "the tempo is set before the first note";
  EXPECT_EQ(smf.tracks[0].notes, 0) << "the first track holds tempo and metre only";

  const double seconds = LengthSeconds(smf);
  EXPECT_GE(seconds, 150.0) << "heard too many times an hour";
  EXPECT_LE(seconds, 240.0);

  // The loop's seam: sound from the very first tick, and a last second with
  // no new note, only the final chord ringing out, so that the once-a-second
  // restart falls inside a natural tail.
  const double secondsPerTick = static_cast<double>(smf.tempo.begin()->second) / 1e6 / smf.division;
  std::uint32_t firstNote = UINT32_MAX, lastNoteOn = 0;
  for (const Smf::Track& t : smf.tracks) {
    firstNote = std::min(firstNote, t.firstNoteTick);
    lastNoteOn = std::max(lastNoteOn, t.lastNoteOnTick);
  }
  EXPECT_EQ(firstNote, 0u);
  EXPECT_GE((smf.lastTick - lastNoteOn) * secondsPerTick, 1.0);
  EXPECT_EQ(smf.tempo.size(), 1u) << "one tempo: the tail's length is measured with it";

  int drumNotes = 0;
  for (std::size_t i = 1; i < smf.tracks.size(); ++i) {
    SCOPED_TRACE("track " + std::to_string(i));
    const Smf::Track& t = smf.tracks[i];
    EXPECT_GT(t.notes, 0);
    EXPECT_EQ(t.stuckNotes, 0);
    EXPECT_EQ(t.strayNoteOffs, 0);
    for (const auto& [channel, count] : t.notesByChannel) {
      ASSERT_EQ(t.programAt.count(channel), 1u) << "channel " << channel << " has no program";
      EXPECT_EQ(t.programAt.at(channel), 0u) << "channel " << channel;
      if (channel == 9) drumNotes += count;
    }
  }
  EXPECT_GT(drumNotes, 0) << "no drums on channel 10";
}

// ---- Generators --------------------------------------------------------

class AudioGenerators : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vantorel_audio_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static int Run(const std::string& tool, const fs::path& arg) {
    const std::string cmd =
        "'" + (ToolDir / tool).string() + "' '" + arg.string() + "' 2>/dev/null";
    return std::system(cmd.c_str());
  }

  fs::path dir_;
};

TEST_F(AudioGenerators, TwoRunsWriteTheSameBytesAsTheBuild) {
  for (const char* run : {"a", "b"}) {
    ASSERT_EQ(Run("vantorel-wavegen", dir_ / run), 0);
    ASSERT_EQ(Run("vantorel-midigen", dir_ / run / "music.mid"), 0);
  }
  std::vector<fs::path> files{"music.mid"};
  for (const EffectCase& c : EffectCases) files.push_back(fs::path("wave") / c.file);
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.string());
    const Bytes a = ReadBytes(dir_ / "a" / f);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == ReadBytes(dir_ / "b" / f)) << "differs between two runs";
    EXPECT_TRUE(a == ReadBytes(DataDir / f)) << "differs from the build's copy";
  }
}

TEST_F(AudioGenerators, UnwritableOutputFailsTheBuildStep) {
  const fs::path blocker = dir_ / "file";
  std::ofstream(blocker) << "x";
  EXPECT_NE(Run("vantorel-wavegen", blocker), 0) << "a file where the folder should be";
  EXPECT_NE(Run("vantorel-midigen", dir_ / "missing" / "music.mid"), 0);
}

}  // namespace
