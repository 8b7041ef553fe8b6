// The tune: its sections in the notation, and the lead, pad, arpeggio, bass
// and drum tracks written from them.
#include "Tune.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "Notation.h"
#include "SmfWriter.h"

namespace audiogen {

namespace {

constexpr int Ppq = 480;
constexpr std::uint32_t Eighth = Ppq / 2;
constexpr std::uint32_t Sixteenth = Ppq / 4;
constexpr std::uint32_t Bar = 4 * Ppq;
constexpr std::uint32_t MicrosPerQuarter = 400000;  // 150 beats per minute

// Channels (0-based; 9 is the General MIDI drum channel).
constexpr int LeadCh = 0;
constexpr int PadCh = 1;
constexpr int ArpCh = 2;
constexpr int BassCh = 3;
constexpr int CounterCh = 4;
constexpr int DrumCh = 9;

// General MIDI drum keys.
constexpr int Kick = 36;
constexpr int Snare = 38;
constexpr int Clap = 39;
constexpr int ClosedHat = 42;
constexpr int PedalHat = 44;
constexpr int OpenHat = 46;
constexpr int Crash = 49;
constexpr int Ride = 51;
constexpr int LowTom = 45;
constexpr int MidTom = 47;
constexpr int HighTom = 50;
constexpr int Tambourine = 54;

enum class Feel {
  Intro,      // hats first, kick and bass join, a fill into the theme
  Drive,      // rock beat, eighth-note octave bass
  Lift,       // four on the floor with open hats, walking bass
  Breakdown,  // no kick or snare: ride and pedal hat, bass in whole notes
  Build,      // kick on every beat, a snare roll that doubles and swells
  Busy,       // the drive beat with sixteenth hats and a syncopated bass
  Half,       // half time: snare on three, a bass of long notes and pickups
  Coda,       // one held chord under the crash: the tune's ringing tail
};

enum class Arp { None, Eighths, Sixteenths };

struct Section {
  const char* chords;   // one per bar
  const char* melody;   // lead; lengths in eighths, eight per bar
  const char* counter;  // second voice under the lead; nullptr: none
  Feel feel;
  int transpose;  // semitones, for every part: the key change
  int leadVelocity;
  int counterVelocity;
  int padVelocity;  // 0: strings rest
  Arp arp;
  bool crash;  // cymbal on the first beat
  int level;   // expression (0..127) of every part: the sections rise and fall
};

// The theme and its answer, played in A minor and again a tone higher.
constexpr const char* ThemeChords = "Am F G Am Am F G E";
constexpr const char* Theme =
    "E5:2 A5:1 G5:1 E5:2 C5:1 D5:1  F5:3 E5:1 C5:2 A4:2  B4:1 D5:1 G5:2 F5:1 E5:1 D5:2 "
    "E5:4 r:2 A4:1 B4:1  C5:2 E5:1 A5:1 B5:2 A5:1 G5:1  A5:3 F5:1 C6:2 A5:2 "
    "G5:1 F5:1 E5:1 D5:1 B4:2 D5:2  E5:4 G#4:2 B4:2";
constexpr const char* ThemeCounter =
    "A4:6 C5:2  A4:4 F4:4  G4:4 B4:2 D5:2  C5:6 B4:2  A4:2 C5:2 E5:4  F5:4 C5:4 "
    "D5:4 B4:2 G4:2  G#4:4 B4:4";
constexpr const char* AnswerChords = "Am F G Am Dm G C E";
constexpr const char* Answer =
    "E5:2 A5:1 G5:1 E5:2 C5:1 D5:1  F5:3 E5:1 C5:2 A4:2  B4:1 D5:1 G5:2 A5:1 B5:1 D6:2 "
    "C6:4 B5:1 A5:1 G5:1 E5:1  F5:2 A5:2 D6:2 C6:1 A5:1  B5:2 G5:2 D5:2 F5:1 G5:1 "
    "E5:1 G5:1 C6:2 B5:1 C6:1 D6:2  B5:4 G#5:2 E5:2";
constexpr const char* AnswerCounter =
    "A4:6 C5:2  A4:4 F4:4  G4:4 B4:2 D5:2  E5:8  F5:4 D5:4  D5:4 B4:4  C5:2 E5:2 G5:4 "
    "G#4:4 E4:4";
constexpr const char* ContrastChords = "Dm Am F C Dm Am Bb E";
constexpr const char* Contrast =
    "F5:6 E5:1 D5:1  E5:4 C5:2 A4:2  C5:2 F5:2 A5:2 G5:1 F5:1  G5:6 E5:2 "
    "F5:2 E5:2 D5:2 A5:2  C6:3 B5:1 A5:2 E5:2  F5:2 D5:2 Bb5:2 A5:1 F5:1  G#5:4 E5:2 B4:2";
constexpr const char* ContrastCounter =
    "A4:8  C5:8  A4:8  G4:8  F4:4 A4:4  E4:4 A4:4  D5:4 Bb4:4  B4:8";
constexpr const char* SecondTheme =
    "A5:2 C6:2 A5:1 G5:1 F5:2  G5:2 B5:2 D6:2 B5:1 G5:1  E5:1 G5:1 B5:1 E6:1 D6:2 B5:2 "
    "C6:4 A5:4  A5:1 G5:1 F5:1 A5:1 C6:2 A5:2  B5:1 A5:1 G5:1 B5:1 D6:2 B5:2 "
    "E6:4 D6:2 B5:2  G#5:2 B5:2 D6:2 B5:2";

// The score.  Intro; theme A and its answer; the contrasting B and B2; a
// breakdown in C major where the lead rests and the second voice sings; a
// build that climbs into B minor; the theme, answer and B there with the
// second voice; a half-time bridge that pivots back through G and F to the
// dominant; B2 again; the theme's return with busier drums; and a coda on
// E major whose last bar rings out, so the restart's opening follows.
const std::array<Section, 14> Score{{
    {"Am Am F G", "r:8 r:8 r:8 r:5 A4:1 B4:1 C5:1", nullptr, Feel::Intro, 0, 88, 0, 40, Arp::Eighths,
     true, 124},
    {ThemeChords, Theme, nullptr, Feel::Drive, 0, 92, 0, 42, Arp::Sixteenths, true, 108},
    {AnswerChords, Answer, nullptr, Feel::Drive, 0, 94, 0, 46, Arp::Sixteenths, false, 114},
    {ContrastChords, Contrast, ContrastCounter, Feel::Lift, 0, 90, 70, 60, Arp::None, true, 122},
    {"F G Em Am F G E E", SecondTheme, nullptr, Feel::Lift, 0, 94, 0, 58, Arp::Sixteenths, false, 127},
    {"F C G Am F C Dm Em", "r:8 r:8 r:8 r:8 r:8 r:8 r:8 r:8",
     "A5:4 G5:2 F5:2  E5:4 G5:4  D5:6 B4:2  C5:6 E5:2  F5:2 A5:2 C6:4  G5:4 E5:2 C5:2 "
     "D5:2 F5:2 A5:4  B5:4 G5:4",
     Feel::Breakdown, 0, 0, 84, 64, Arp::Eighths, true, 92},
    {"G A Bm Bm G A F# F#",
     "r:8 r:8 B4:2 C#5:2 D5:2 E5:2  F#5:4 D5:2 B4:2  G5:4 F#5:2 E5:2  A5:4 G5:2 F#5:2 "
     "A#5:4 C#6:4  F#5:2 A#5:2 C#6:2 E6:2",
     nullptr, Feel::Build, 0, 90, 0, 56, Arp::Sixteenths, false, 86},
    {ThemeChords, Theme, ThemeCounter, Feel::Drive, 2, 92, 72, 44, Arp::Sixteenths, true, 112},
    {AnswerChords, Answer, AnswerCounter, Feel::Busy, 2, 94, 74, 48, Arp::Sixteenths, false, 120},
    {ContrastChords, Contrast, ContrastCounter, Feel::Lift, 2, 90, 72, 60, Arp::Eighths, true, 127},
    {"Bm G D A Em G F E",
     "B5:4 A5:2 F#5:2  G5:6 D5:2  F#5:4 E5:2 D5:2  E5:6 C#5:2  E5:2 G5:2 B5:4  D6:4 B5:2 G5:2 "
     "A5:4 F5:2 C6:2  B5:4 G#5:2 E5:2",
     "D5:8  B4:8  A4:8  C#5:8  G4:8  B4:8  C5:8  B4:4 G#4:4", Feel::Half, 0, 90, 70, 62,
     Arp::Eighths, true, 86},
    {"F G Em Am F G E E", SecondTheme, nullptr, Feel::Lift, 0, 94, 0, 58, Arp::Sixteenths, true, 127},
    {"Am F G Am Am F G Am",
     "E5:2 A5:1 G5:1 E5:2 C5:1 D5:1  F5:3 E5:1 C5:2 A4:2  B4:1 D5:1 G5:2 F5:1 E5:1 D5:2 "
     "E5:2 A5:2 C6:2 E6:2  E6:2 D6:1 C6:1 B5:2 A5:1 G5:1  A5:3 F5:1 C6:2 A5:2 "
     "G5:1 A5:1 B5:1 D6:1 B5:2 G5:2  A5:8",
     "E4:4 A4:4  F4:4 A4:4  G4:4 B4:4  C5:8  C5:2 B4:2 A4:2 G4:2  A4:4 C5:4  D5:4 B4:4 "
     "C5:4 E5:4",
     Feel::Busy, 0, 96, 72, 52, Arp::Sixteenths, true, 127},
    {"F G E E", "r:4 A5:1 C6:1 F6:2  D6:4 B5:2 G5:2  G#5:2 B5:2 E6:4  E6:4 r:4", nullptr,
     Feel::Coda, 0, 90, 0, 60, Arp::Eighths, true, 127},
}};

// Places pitch class `pc` as the lowest key at or above `floor`.
int KeyAtOrAbove(int pc, int floor) {
  int key = floor - ((floor - pc) % 12 + 12) % 12;
  if (key < floor) key += 12;
  return key;
}

Chord Transposed(Chord c, int semitones) { return {(c.root + semitones + 12) % 12, c.minor}; }

// One melodic line; throws when it does not fill the section's bars.
void WriteLine(MidiTrack& t, int channel, std::uint32_t start, const char* text, int transpose,
               int velocity, std::uint32_t bars) {
  std::uint32_t at = start;
  for (const MelodyNote& n : ParseMelody(text)) {
    const std::uint32_t length = static_cast<std::uint32_t>(n.eighths) * Eighth;
    if (n.key >= 0) {
      // Downbeats lean in, off-beats sit back, so the line phrases itself.
      const std::uint32_t inBar = (at - start) % Bar;
      const int accent = inBar == 0 ? 10 : inBar % Ppq == 0 ? 4 : 0;
      // A small gap keeps repeated notes distinct; long notes hold nearly full.
      const std::uint32_t gap = length <= Eighth ? 40 : 24;
      t.Note(at, length - gap, channel, n.key + transpose, velocity + accent);
    }
    at += length;
  }
  if (at - start != bars * Bar) {
    throw std::runtime_error("melody \"" + std::string(text).substr(0, 24) +
                             "...\" does not fill its " + std::to_string(bars) + " bars");
  }
}

void WritePad(MidiTrack& t, std::uint32_t bar, const Chord& c, int velocity, bool last) {
  if (velocity == 0) return;
  // Close voicing around middle C, whole bar.  The very last chord, fuller
  // and louder, holds to the end of the file and rings out past it: that
  // ring covers the poll's wait before the restart.
  if (last) {
    for (int interval : {0, ThirdOf(c), 7, 12}) {
      t.Note(bar, Bar, PadCh, KeyAtOrAbove((c.root + interval) % 12, 55), velocity + 24);
    }
    return;
  }
  for (int interval : {0, ThirdOf(c), 7}) {
    t.Note(bar, Bar - 30, PadCh, KeyAtOrAbove((c.root + interval) % 12, 55), velocity);
  }
}

void WriteArp(MidiTrack& t, std::uint32_t bar, const Chord& c, Arp arp, int barInSection,
              Feel feel) {
  if (arp == Arp::None) return;
  const bool sixteenths = arp == Arp::Sixteenths || (feel == Feel::Build && barInSection >= 4);
  const int root = KeyAtOrAbove(c.root, 57);
  const std::array<int, 5> tones{root, root + ThirdOf(c), root + 7, root + 12,
                                 root + 12 + ThirdOf(c)};
  // Climbs and turns back, so the pattern rolls rather than repeats.
  constexpr std::array<int, 16> shape{0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 3, 2, 1, 2, 3};
  const std::uint32_t step = sixteenths ? Sixteenth : Eighth;
  const bool letGo = feel == Feel::Coda && barInSection == 3;  // the last bar rings
  const int count = letGo ? 4 : sixteenths ? 16 : 8;
  // Soft in the breakdown, rising through the build.
  const int level = feel == Feel::Breakdown ? -16 : feel == Feel::Build ? -14 + 3 * barInSection : 0;
  for (int i = 0; i < count; ++i) {
    const int idx = sixteenths ? shape[i] : shape[2 * i];
    const int velocity = ((i * static_cast<int>(step)) % Ppq == 0 ? 84 : 70) + level;
    t.Note(bar + i * step, step - 20, ArpCh, tones[idx], velocity);
  }
}

// One bass note on the sixteenth grid: step, interval above the root,
// length in sixteenths.
struct BassHit {
  int step, interval, sixteenths;
};

void WriteBass(MidiTrack& t, std::uint32_t bar, const Chord& c, Feel feel, int barInSection,
               bool lastBar) {
  const int root = KeyAtOrAbove(c.root, 38);
  auto play = [&](const BassHit& h, int velocity) {
    const std::uint32_t length = static_cast<std::uint32_t>(h.sixteenths) * Sixteenth;
    t.Note(bar + h.step * Sixteenth, length - 30, BassCh, root + h.interval, velocity);
  };
  switch (feel) {
    case Feel::Intro:
    case Feel::Drive:
    case Feel::Build: {
      // Eighths on the root with octave kicks; the build's second half
      // doubles into sixteenths.
      constexpr std::array<int, 8> line{0, 0, 12, 0, 0, 0, 12, 0};
      const bool doubled = feel == Feel::Build && barInSection >= 4;
      for (int i = 0; i < (doubled ? 16 : 8); ++i) {
        const int step = doubled ? i : 2 * i;
        play({step, line[static_cast<std::size_t>(doubled ? i / 2 : i)], doubled ? 1 : 2},
             i % 2 == 0 ? 104 : 90);
      }
      break;
    }
    case Feel::Lift: {  // root and fifth walking in eighths
      constexpr std::array<int, 8> line{0, 12, 7, 12, 0, 7, 12, 7};
      for (int i = 0; i < 8; ++i) play({2 * i, line[static_cast<std::size_t>(i)], 2}, i % 2 == 0 ? 102 : 90);
      break;
    }
    case Feel::Busy: {  // syncopated, pushing across the beat
      constexpr std::array<BassHit, 7> line{
          {{0, 0, 3}, {3, 0, 3}, {6, 12, 2}, {8, 0, 2}, {10, 7, 2}, {12, 12, 2}, {14, 10, 2}}};
      for (const BassHit& h : line) play(h, h.step % 4 == 0 ? 106 : 94);
      break;
    }
    case Feel::Half: {  // long root, a fifth, a pickup into the next bar
      constexpr std::array<BassHit, 4> line{{{0, 0, 6}, {6, 0, 2}, {8, 7, 6}, {14, 12, 2}}};
      for (const BassHit& h : line) play(h, h.step == 0 ? 104 : 92);
      break;
    }
    case Feel::Breakdown:
      play({0, 0, 16}, 92);
      break;
    case Feel::Coda:
      if (lastBar) {
        play({0, 0, 16}, 100);
      } else {
        for (int i = 0; i < 8; ++i) play({2 * i, i % 4 == 2 ? 12 : 0, 2}, i % 2 == 0 ? 104 : 90);
      }
      break;
  }
}

void Hit(MidiTrack& t, std::uint32_t at, int key, int velocity) {
  t.Note(at, Sixteenth, DrumCh, key, velocity);
}

// Beat four turned into a rising fill that throws into the next bar.
void Fill(MidiTrack& t, std::uint32_t bar, bool toms) {
  constexpr std::array<int, 4> tomKeys{HighTom, HighTom, MidTom, LowTom};
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t at = bar + 3 * Ppq + i * Sixteenth;
    Hit(t, at, toms ? tomKeys[i] : Snare, 84 + 10 * i);
  }
}

void WriteHats(MidiTrack& t, std::uint32_t bar, Feel feel, std::uint32_t beatsPlayed) {
  const bool busy = feel == Feel::Busy;
  const std::uint32_t step = busy ? Sixteenth : Eighth;
  for (std::uint32_t at = bar; at < bar + beatsPlayed * Ppq; at += step) {
    const bool onBeat = (at - bar) % Ppq == 0;
    if (feel == Feel::Lift && !onBeat) {
      Hit(t, at, OpenHat, 80);
    } else if (feel == Feel::Half) {
      Hit(t, at, Ride, onBeat ? 76 : 62);
    } else if (feel == Feel::Intro) {  // the tune opens on them: bright and clear
      Hit(t, at, ClosedHat, onBeat ? 104 : 88);
    } else {
      Hit(t, at, ClosedHat, onBeat ? 92 : busy && (at - bar) % Eighth != 0 ? 64 : 78);
    }
  }
}

void WriteBreakdownDrums(MidiTrack& t, std::uint32_t bar, int barInSection) {
  for (int beat = 0; beat < 4; ++beat) {
    const std::uint32_t at = bar + static_cast<std::uint32_t>(beat) * Ppq;
    Hit(t, at, Ride, beat == 0 ? 70 : 56);
    Hit(t, at + Eighth, PedalHat, 50);
  }
  if (barInSection % 2 == 1) Hit(t, bar + 3 * Ppq + Eighth, Tambourine, 54);
  if (barInSection == 7) Fill(t, bar, true);
}

// Kick on every beat; the snare doubles from eighths to sixteenths at the
// half and swells to the crash that opens the next section.
void WriteBuildDrums(MidiTrack& t, std::uint32_t bar, int barInSection) {
  for (int beat = 0; beat < 4; ++beat) Hit(t, bar + static_cast<std::uint32_t>(beat) * Ppq, Kick, 98);
  const std::uint32_t step = barInSection >= 4 ? Sixteenth : Eighth;
  const int steps = static_cast<int>(Bar / step);
  for (int i = 0; i < steps; ++i) {
    const int velocity = 46 + 8 * barInSection + 6 * i / steps;
    Hit(t, bar + static_cast<std::uint32_t>(i) * step, Snare, std::min(velocity, 84));
  }
  if (barInSection % 2 == 0) Hit(t, bar, ClosedHat, 70);
  if (barInSection >= 6) Hit(t, bar + 2 * Ppq, Clap, 72);
}

void WriteDrums(MidiTrack& t, std::uint32_t bar, const Section& s, int barInSection,
                bool lastBar) {
  const Feel feel = s.feel;
  if (barInSection == 0 && s.crash) Hit(t, bar, Crash, 86);
  if (feel == Feel::Breakdown) return WriteBreakdownDrums(t, bar, barInSection);
  if (feel == Feel::Build) return WriteBuildDrums(t, bar, barInSection);
  if (feel == Feel::Coda && lastBar) {  // one hit, then the crash rings to the end
    t.Note(bar, Bar, DrumCh, Crash, 100);
    Hit(t, bar, Kick, 104);
    return;
  }
  const bool fillBar = lastBar && feel != Feel::Coda;
  const std::uint32_t beatsPlayed = fillBar ? 3 : 4;  // the fill takes beat four
  WriteHats(t, bar, feel, beatsPlayed);
  const bool intro = feel == Feel::Intro;
  for (std::uint32_t beat = 0; beat < beatsPlayed; ++beat) {
    const std::uint32_t at = bar + beat * Ppq;
    const bool kick = feel == Feel::Lift || beat == 0 || (beat == 2 && feel != Feel::Half);
    if (kick) Hit(t, at, Kick, beat == 0 ? 102 : 98);
    const bool snare = feel == Feel::Half ? beat == 2 : beat == 1 || beat == 3;
    if (!(intro && barInSection == 1) && snare) Hit(t, at, Snare, 100);
  }
  const bool push = feel == Feel::Drive || feel == Feel::Busy || feel == Feel::Half ||
                    feel == Feel::Coda;
  if (push && !intro) {
    Hit(t, bar + Ppq + Eighth, Kick, 92);  // the push on the and of two
  }
  if (feel == Feel::Busy && barInSection % 2 == 1) Hit(t, bar + 3 * Ppq + Eighth, Snare, 70);
  if (feel == Feel::Lift && barInSection % 4 == 3) Hit(t, bar + 3 * Ppq, Clap, 88);
  if (fillBar) Fill(t, bar, feel != Feel::Lift);
}

// One part's track and the channel it plays on.
struct Voice {
  MidiTrack* track;
  int channel;
};

// Expression (controller 11) is the sections' dynamics, on every part at
// once; the channel volumes stay the balance of the parts.
void SetExpression(const std::vector<Voice>& voices, std::uint32_t tick, int value) {
  for (const Voice& v : voices) v.track->ControllerAt(tick, v.channel, 11, value);
}

// A section's level: held, or swelling bar by bar through the build, and
// in the coda's last bar a fade in sixteenths to the file's end, so that
// the tail is soft whenever the once-a-second poll restarts the tune.
void WriteDynamics(const std::vector<Voice>& voices, std::uint32_t bar, const Section& s,
                   int barInSection, bool lastBar) {
  if (s.feel == Feel::Build) {
    SetExpression(voices, bar, s.level + (127 - s.level) * barInSection / 7);
  } else if (s.feel == Feel::Coda && lastBar) {
    constexpr int Steps = 16, Quietest = 64;
    for (int i = 0; i < Steps; ++i)
      SetExpression(voices, bar + static_cast<std::uint32_t>(i) * Sixteenth,
                    s.level - (s.level - Quietest) * (i + 1) / Steps);
  } else if (barInSection == 0) {
    SetExpression(voices, bar, s.level);
  }
}

MidiTrack TempoTrack(std::uint32_t end) {
  MidiTrack t;
  t.Name("vantorel");
  t.Meta(0, 0x58, {4, 2, 24, 8});  // 4/4
  t.Meta(0, 0x59, {0, 1});         // A minor
  t.Meta(0, 0x51, {static_cast<std::uint8_t>(MicrosPerQuarter >> 16),
                   static_cast<std::uint8_t>(MicrosPerQuarter >> 8),
                   static_cast<std::uint8_t>(MicrosPerQuarter)});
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
  t.Controller(channel, 11, 127);  // the last bar's fade undone at every start
  return t;
}

}  // namespace

std::vector<std::uint8_t> ComposeTune() {
  // Drums and lead carry the drive, the arpeggio and hats keep it bright
  // and the bass sits under them, so the tune is heard over the game's
  // effects (tools/measure-play.sh) and its loudest bar leaves room for the
  // loudest effects landing together there (tools/measure-audio.sh).
  MidiTrack lead = Part("Lead", LeadCh, 81, 50, 64, 40);        // sawtooth lead
  MidiTrack pad = Part("Strings", PadCh, 48, 30, 40, 70);        // string ensemble
  MidiTrack arp = Part("Arpeggio", ArpCh, 80, 50, 88, 50);       // square lead
  MidiTrack bass = Part("Bass", BassCh, 38, 33, 64, 10);         // synth bass
  MidiTrack counter = Part("Counter", CounterCh, 73, 48, 34, 60);  // flute
  MidiTrack drums = Part("Drums", DrumCh, 0, 52, 64, 30);       // standard kit
  const std::vector<Voice> voices{{&lead, LeadCh}, {&pad, PadCh},         {&arp, ArpCh},
                                  {&bass, BassCh}, {&counter, CounterCh}, {&drums, DrumCh}};

  std::uint32_t bar = 0;
  for (std::size_t si = 0; si < Score.size(); ++si) {
    const Section& s = Score[si];
    const bool lastSection = si + 1 == Score.size();
    const std::vector<Chord> chords = ParseChords(s.chords);
    const std::uint32_t start = bar;
    const auto bars = static_cast<std::uint32_t>(chords.size());
    WriteLine(lead, LeadCh, start, s.melody, s.transpose, s.leadVelocity, bars);
    if (s.counter) WriteLine(counter, CounterCh, start, s.counter, s.transpose, s.counterVelocity, bars);
    for (std::size_t i = 0; i < chords.size(); ++i, bar += Bar) {
      const int inSection = static_cast<int>(i);
      const bool lastBar = i + 1 == chords.size();
      const Chord c = Transposed(chords[i], s.transpose);
      WritePad(pad, bar, c, s.padVelocity, lastSection && lastBar);
      WriteArp(arp, bar, c, s.arp, inSection, s.feel);
      WriteBass(bass, bar, c, s.feel, inSection, lastBar);
      WriteDrums(drums, bar, s, inSection, lastBar);
      WriteDynamics(voices, bar, s, inSection, lastSection && lastBar);
    }
  }
  std::vector<MidiTrack> tracks{TempoTrack(bar), lead, pad, arp, bass, counter, drums};
  for (MidiTrack& t : tracks) t.End(bar);
  return EncodeSmf(Ppq, tracks);
}

}  // namespace audiogen
