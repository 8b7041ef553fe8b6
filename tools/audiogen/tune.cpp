// The tune: its sections in the notation, and the lead, pad, arpeggio, bass
// and drum tracks written from them.
#include "tune.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "notation.h"
#include "smf_writer.h"

namespace audiogen {

namespace {

constexpr int kPpq = 480;
constexpr std::uint32_t kEighth = kPpq / 2;
constexpr std::uint32_t kSixteenth = kPpq / 4;
constexpr std::uint32_t kBar = 4 * kPpq;
constexpr std::uint32_t kMicrosPerQuarter = 400000;  // 150 beats per minute

// Channels (0-based; 9 is the General MIDI drum channel).
constexpr int kLeadCh = 0;
constexpr int kPadCh = 1;
constexpr int kArpCh = 2;
constexpr int kBassCh = 3;
constexpr int kDrumCh = 9;

// General MIDI drum keys.
constexpr int kKick = 36;
constexpr int kSnare = 38;
constexpr int kClosedHat = 42;
constexpr int kOpenHat = 46;
constexpr int kCrash = 49;
constexpr int kLowTom = 45;
constexpr int kMidTom = 47;
constexpr int kHighTom = 50;

enum class Feel {
  Intro,  // hats first, kick and bass join, a fill into the theme
  Drive,  // rock beat, eighth-note octave bass
  Lift,   // four on the floor with open hats, for the B sections
  Busy,   // the drive beat with sixteenth hats, for the return
};

struct Section {
  const char* chords;  // one per bar
  const char* melody;  // lengths in eighths, eight per bar
  Feel feel;
  int leadVelocity;
  int padVelocity;  // 0: strings rest
  bool arpSixteenths;
  bool crash;  // cymbal on the first beat
};

// The score.  Intro, theme A, its answer A2, the contrasting B and B2, the
// theme's return A' and a turnaround on the dominant that falls back into
// the intro, so the loop restarts without a seam.
constexpr std::array<Section, 7> kScore{{
    {"Am Am F G", "r:8 r:8 r:8 r:5 A4:1 B4:1 C5:1", Feel::Intro, 96, 0, false, false},
    {"Am F G Am Am F G E",
     "E5:2 A5:1 G5:1 E5:2 C5:1 D5:1  F5:3 E5:1 C5:2 A4:2  B4:1 D5:1 G5:2 F5:1 E5:1 D5:2 "
     "E5:4 r:2 A4:1 B4:1  C5:2 E5:1 A5:1 B5:2 A5:1 G5:1  A5:3 F5:1 C6:2 A5:2 "
     "G5:1 F5:1 E5:1 D5:1 B4:2 D5:2  E5:4 G#4:2 B4:2",
     Feel::Drive, 100, 46, true, true},
    {"Am F G Am Dm G C E",
     "E5:2 A5:1 G5:1 E5:2 C5:1 D5:1  F5:3 E5:1 C5:2 A4:2  B4:1 D5:1 G5:2 A5:1 B5:1 D6:2 "
     "C6:4 B5:1 A5:1 G5:1 E5:1  F5:2 A5:2 D6:2 C6:1 A5:1  B5:2 G5:2 D5:2 F5:1 G5:1 "
     "E5:1 G5:1 C6:2 B5:1 C6:1 D6:2  B5:4 G#5:2 E5:2",
     Feel::Drive, 102, 50, true, false},
    {"Dm Am F C Dm Am Bb E",
     "F5:6 E5:1 D5:1  E5:4 C5:2 A4:2  C5:2 F5:2 A5:2 G5:1 F5:1  G5:6 E5:2 "
     "F5:2 E5:2 D5:2 A5:2  C6:3 B5:1 A5:2 E5:2  F5:2 D5:2 Bb5:2 A5:1 F5:1  G#5:4 E5:2 B4:2",
     Feel::Lift, 96, 68, false, true},
    {"F G Em Am F G E E",
     "A5:2 C6:2 A5:1 G5:1 F5:2  G5:2 B5:2 D6:2 B5:1 G5:1  E5:1 G5:1 B5:1 E6:1 D6:2 B5:2 "
     "C6:4 A5:4  A5:1 G5:1 F5:1 A5:1 C6:2 A5:2  B5:1 A5:1 G5:1 B5:1 D6:2 B5:2 "
     "E6:4 D6:2 B5:2  G#5:2 B5:2 D6:2 B5:2",
     Feel::Lift, 100, 64, true, false},
    {"Am F G Am Am F G Am",
     "E5:2 A5:1 G5:1 E5:2 C5:1 D5:1  F5:3 E5:1 C5:2 A4:2  B4:1 D5:1 G5:2 F5:1 E5:1 D5:2 "
     "E5:2 A5:2 C6:2 E6:2  E6:2 D6:1 C6:1 B5:2 A5:1 G5:1  A5:3 F5:1 C6:2 A5:2 "
     "G5:1 A5:1 B5:1 D6:1 B5:2 G5:2  A5:8",
     Feel::Busy, 104, 56, true, true},
    {"Am F G E", "r:4 E5:1 A5:1 C6:2  A5:4 F5:2 C5:2  D5:2 G5:2 B5:2 D6:2  B5:4 G#5:2 E5:2",
     Feel::Drive, 98, 52, true, true},
}};

// Places pitch class `pc` as the lowest key at or above `floor`.
int KeyAtOrAbove(int pc, int floor) {
  int key = floor - ((floor - pc) % 12 + 12) % 12;
  if (key < floor) key += 12;
  return key;
}

void WriteLead(MidiTrack& t, std::uint32_t start, const Section& s, std::uint32_t bars) {
  std::uint32_t at = start;
  for (const MelodyNote& n : ParseMelody(s.melody)) {
    const std::uint32_t length = static_cast<std::uint32_t>(n.eighths) * kEighth;
    if (n.key >= 0) {
      // Downbeats lean in, off-beats sit back, so the line phrases itself.
      const std::uint32_t inBar = (at - start) % kBar;
      const int accent = inBar == 0 ? 10 : inBar % kPpq == 0 ? 4 : 0;
      // A small gap keeps repeated notes distinct; long notes hold nearly full.
      const std::uint32_t gap = length <= kEighth ? 40 : 24;
      t.Note(at, length - gap, kLeadCh, n.key, s.leadVelocity + accent);
    }
    at += length;
  }
  if (at - start != bars * kBar) {
    throw std::runtime_error("melody \"" + std::string(s.melody).substr(0, 24) +
                             "...\" does not fill its " + std::to_string(bars) + " bars");
  }
}

void WritePad(MidiTrack& t, std::uint32_t bar, const Chord& c, int velocity) {
  if (velocity == 0) return;
  // Close voicing around middle C, whole bar.
  for (int interval : {0, ThirdOf(c), 7}) {
    t.Note(bar, kBar - 30, kPadCh, KeyAtOrAbove((c.root + interval) % 12, 55), velocity);
  }
}

void WriteArp(MidiTrack& t, std::uint32_t bar, const Chord& c, bool sixteenths) {
  const int root = KeyAtOrAbove(c.root, 57);
  const std::array<int, 5> tones{root, root + ThirdOf(c), root + 7, root + 12,
                                 root + 12 + ThirdOf(c)};
  // Climbs and turns back, so the pattern rolls rather than repeats.
  constexpr std::array<int, 16> shape{0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 3, 2, 1, 2, 3};
  const std::uint32_t step = sixteenths ? kSixteenth : kEighth;
  const int count = sixteenths ? 16 : 8;
  for (int i = 0; i < count; ++i) {
    const int idx = sixteenths ? shape[i] : shape[2 * i];
    const int velocity = (i * static_cast<int>(step)) % kPpq == 0 ? 84 : 70;
    t.Note(bar + i * step, step - 20, kArpCh, tones[idx], velocity);
  }
}

void WriteBass(MidiTrack& t, std::uint32_t bar, const Chord& c, Feel feel, int barInSection) {
  const int root = KeyAtOrAbove(c.root, 38);
  if (feel == Feel::Intro && barInSection < 2) return;
  // Eighths on the root with octave kicks; the B sections walk root-fifth.
  constexpr std::array<int, 8> drive{0, 0, 12, 0, 0, 0, 12, 0};
  constexpr std::array<int, 8> lift{0, 12, 7, 12, 0, 7, 12, 7};
  const auto& line = feel == Feel::Lift ? lift : drive;
  for (int i = 0; i < 8; ++i) {
    const int velocity = i % 2 == 0 ? 104 : 92;
    t.Note(bar + i * kEighth, kEighth - 30, kBassCh, root + line[i], velocity);
  }
}

void Hit(MidiTrack& t, std::uint32_t at, int key, int velocity) {
  t.Note(at, kSixteenth, kDrumCh, key, velocity);
}

// Beat four turned into a rising fill that throws into the next bar.
void Fill(MidiTrack& t, std::uint32_t bar, bool toms) {
  constexpr std::array<int, 4> tomKeys{kHighTom, kHighTom, kMidTom, kLowTom};
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t at = bar + 3 * kPpq + i * kSixteenth;
    Hit(t, at, toms ? tomKeys[i] : kSnare, 80 + 10 * i);
  }
}

void WriteDrums(MidiTrack& t, std::uint32_t bar, const Section& s, int barInSection,
                bool lastBar) {
  const Feel feel = s.feel;
  if (barInSection == 0 && s.crash) Hit(t, bar, kCrash, 100);
  const bool busy = feel == Feel::Busy;
  const int hatSteps = busy ? 16 : 8;
  const std::uint32_t hatStep = busy ? kSixteenth : kEighth;
  const std::uint32_t beatsPlayed = lastBar ? 3 : 4;  // the fill takes beat four
  for (int i = 0; i < hatSteps; ++i) {
    const std::uint32_t at = bar + i * hatStep;
    if (at >= bar + beatsPlayed * kPpq) break;
    const bool onBeat = (i * hatStep) % kPpq == 0;
    if (feel == Feel::Lift && !onBeat) {
      Hit(t, at, kOpenHat, 58);
    } else {
      Hit(t, at, kClosedHat, onBeat ? 70 : 52);
    }
  }
  const bool intro = feel == Feel::Intro;
  if (intro && barInSection == 0) return;  // hats alone to open
  for (std::uint32_t beat = 0; beat < beatsPlayed; ++beat) {
    const std::uint32_t at = bar + beat * kPpq;
    const bool kick = feel == Feel::Lift || beat == 0 || beat == 2;
    if (kick) Hit(t, at, kKick, beat == 0 ? 108 : 100);
    if (!(intro && barInSection == 1) && (beat == 1 || beat == 3)) Hit(t, at, kSnare, 98);
  }
  if ((feel == Feel::Drive || feel == Feel::Busy) && !(intro && barInSection < 2)) {
    Hit(t, bar + kPpq + kEighth, kKick, 88);  // the push on the and of two
  }
  if (lastBar) Fill(t, bar, feel != Feel::Lift);
}

MidiTrack TempoTrack(std::uint32_t end) {
  MidiTrack t;
  t.Name("vantorel");
  t.Meta(0, 0x58, {4, 2, 24, 8});  // 4/4
  t.Meta(0, 0x59, {0, 1});         // A minor
  t.Meta(0, 0x51, {static_cast<std::uint8_t>(kMicrosPerQuarter >> 16),
                   static_cast<std::uint8_t>(kMicrosPerQuarter >> 8),
                   static_cast<std::uint8_t>(kMicrosPerQuarter)});
  t.End(end);
  return t;
}

// Program, level, pan and effect sends, all before the first note.
MidiTrack Part(const char* name, int channel, int program, int volume, int pan, int reverb) {
  MidiTrack t;
  t.Name(name);
  t.Program(channel, program);
  t.Controller(channel, 7, volume);
  t.Controller(channel, 10, pan);
  t.Controller(channel, 91, reverb);
  return t;
}

}  // namespace

std::vector<std::uint8_t> ComposeTune() {
  // Lead on top; strings and arpeggio below it, left and right.
  MidiTrack lead = Part("Lead", kLeadCh, 81, 63, 64, 40);   // sawtooth lead
  MidiTrack pad = Part("Strings", kPadCh, 48, 33, 40, 70);   // string ensemble
  MidiTrack arp = Part("Arpeggio", kArpCh, 80, 55, 88, 50);  // square lead
  MidiTrack bass = Part("Bass", kBassCh, 38, 66, 64, 10);   // synth bass
  MidiTrack drums = Part("Drums", kDrumCh, 0, 62, 64, 30);  // standard kit

  std::uint32_t bar = 0;
  for (const Section& s : kScore) {
    const std::vector<Chord> chords = ParseChords(s.chords);
    const std::uint32_t start = bar;
    WriteLead(lead, start, s, static_cast<std::uint32_t>(chords.size()));
    for (std::size_t i = 0; i < chords.size(); ++i, bar += kBar) {
      const int inSection = static_cast<int>(i);
      const bool introOpening = s.feel == Feel::Intro && inSection < 2;
      WritePad(pad, bar, chords[i], s.padVelocity);
      WriteArp(arp, bar, chords[i], s.arpSixteenths && !introOpening);
      WriteBass(bass, bar, chords[i], s.feel, inSection);
      WriteDrums(drums, bar, s, inSection, i + 1 == chords.size());
    }
  }
  std::vector<MidiTrack> tracks{TempoTrack(bar), lead, pad, arp, bass, drums};
  for (MidiTrack& t : tracks) t.End(bar);
  return EncodeSmf(kPpq, tracks);
}

}  // namespace audiogen
