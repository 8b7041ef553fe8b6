// The short text notation the tune is written in, so the music reads (and
// edits) like a lead sheet rather than a wall of numbers.
//
//   chords: "Am F G E"        one chord per bar; letter, optional b/#, m for minor
//   melody: "E5:2 A5:1 r:2"   note name with octave (C4 = key 60) or r for
//                             a rest, a colon, then the length in eighths
#pragma once

#include <string>
#include <vector>

namespace audiogen {

struct Chord {
  int root;  // pitch class, 0 = C
  bool minor;
};

struct MelodyNote {
  int key;  // MIDI key, -1 for a rest
  int eighths;
};

// Both throw std::runtime_error naming the token they cannot read.
std::vector<Chord> ParseChords(const std::string& text);
std::vector<MelodyNote> ParseMelody(const std::string& text);

// Semitones from the root up to the third: 3 for minor, 4 for major.
int ThirdOf(const Chord& c);

}  // namespace audiogen
