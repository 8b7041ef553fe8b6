// Where the General MIDI soundfont for the tune is found: the player's own
// choice first, then the places Debian, Fedora and Arch install one.  The
// game's music and the sim's video share this search, so both play the tune
// with the same sounds on one machine.
#pragma once

#include <string>
#include <vector>

namespace vplat {

// The soundfonts to try, in order: `chosen` (when not empty), then the
// standard places, small fonts before large ones.
std::vector<std::string> SoundFontCandidates(const std::string& chosen);

// The first candidate that is a whole SoundFont 2 file of at most 1 GiB, or
// "" when none is.  Each candidate that cannot be used adds one line to
// `complaints` (without a prefix), the player's choice when it is missing,
// a standard place only when it holds something; the search goes on with
// the next.
std::string FindSoundFont(const std::string& chosen, std::vector<std::string>& complaints);

}  // namespace vplat
