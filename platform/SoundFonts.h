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

// The first candidate that is a readable regular file, or "" when none is.
// A `chosen` font that cannot be used is reported in `why` (empty otherwise),
// and the search goes on with the standard places.
std::string FindSoundFont(const std::string& chosen, std::string& why);

}  // namespace vplat
