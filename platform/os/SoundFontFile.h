// Checking a soundfont before the synthesiser is handed its name.
#pragma once

#include <string>

namespace vplat {

// Empty when `path` is a whole SoundFont 2 file of at most 1 GiB with its
// preset tables, else why not (one short clause: "not a SoundFont",
// "cut short (N of M bytes)", "larger than 1 GiB", a system error...).
std::string UnusableSoundFont(const std::string& path);

}  // namespace vplat
