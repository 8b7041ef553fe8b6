// Reading the notation: chord symbols and melody lines into notes.
#include "notation.h"

#include <sstream>
#include <stdexcept>

namespace audiogen {

namespace {

// Semitones above C for a capital letter; anything else, lower case included, gives -1.
int LetterClass(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// Reads letter and accidental from the front of `token`; returns the pitch
// class and sets `used` to the characters taken.
int PitchClass(const std::string& token, std::size_t& used) {
  // On failure `used` is left untouched, so callers set it to 0 beforehand.
  if (token.empty()) return -1;
  int pc = LetterClass(token[0]);
  if (pc < 0) return -1;
  used = 1;
  if (token.size() > 1 && (token[1] == '#' || token[1] == 'b')) {
    pc += token[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Adding 12 before the remainder wraps both ends: Cb goes from -1 to 11, and B# from 12 to 0.
  return (pc + 12) % 12;
}

[[noreturn]] void Unreadable(const std::string& token) {
  throw std::runtime_error("cannot read notation token \"" + token + "\"");
}

}  // namespace

std::vector<Chord> ParseChords(const std::string& text) {
  std::vector<Chord> chords;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    std::size_t used = 0;
    const int root = PitchClass(token, used);
    const std::string rest = token.substr(used);
    // Only a bare root (major) or a root with "m" (minor) passes, so "Am7" is refused.
    if (root < 0 || (rest != "" && rest != "m")) Unreadable(token);
    chords.push_back({root, rest == "m"});
  }
  return chords;
}

std::vector<MelodyNote> ParseMelody(const std::string& text) {
  std::vector<MelodyNote> notes;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    const std::size_t colon = token.find(':');
    if (colon == std::string::npos || colon + 1 >= token.size()) Unreadable(token);
    const std::string pitch = token.substr(0, colon);
    const std::string length = token.substr(colon + 1);
    // Digits only, three at most, so std::stoi can neither throw nor overflow; a zero length is
    // caught after it.
    if (length.size() > 3 || length.find_first_not_of("0123456789") != std::string::npos) {
      Unreadable(token);
    }
    const int eighths = std::stoi(length);
    if (eighths <= 0) Unreadable(token);
    if (pitch == "r") {
      // Key -1 marks a rest; WriteLead plays nothing for it but still advances by its length.
      notes.push_back({-1, eighths});
      continue;
    }
    std::size_t used = 0;
    if (PitchClass(pitch, used) < 0) Unreadable(token);
    // Exactly one digit must follow the pitch; the size test comes first and guards the index.
    const bool octaveDigit = used + 1 == pitch.size() && pitch[used] >= '0' && pitch[used] <= '9';
    if (!octaveDigit) Unreadable(token);
    // Spell B#/Cb by the written letter's octave.
    const int letterPc = LetterClass(pitch[0]);
    const int shift = used == 2 ? (pitch[1] == '#' ? 1 : -1) : 0;
    // The wrapped value from PitchClass would land in the wrong octave here, so the unwrapped
    // letter and shift are used: B#4 is 12 * 5 + 11 + 1 = 72, the same key as C5, and Cb4 is 59,
    // the same as B3.
    notes.push_back({12 * (pitch[used] - '0' + 1) + letterPc + shift, eighths});
  }
  return notes;
}

// Semitones from the root up to the third.
int ThirdOf(const Chord& c) { return c.minor ? 3 : 4; }

}  // namespace audiogen
