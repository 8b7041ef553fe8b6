// The words and numbers a player writes for a host option, shared by the
// command line and the settings file so that both accept the same values
// and the settings writer prints what the reader takes back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "HostOptions.h"

namespace vplat {

// Window scales a player may ask for; 0 (written "auto")
// means the largest whole multiple that fits the desktop.
inline constexpr int LargestWindowScale = 8;
inline constexpr int LargestVolume = 100;

std::optional<Pacing> ParsePacing(std::string_view word);
std::optional<Scaling> ParseScaling(std::string_view word);
// "auto" or a whole number from 1 to LargestWindowScale.
std::optional<int> ParseWindowScale(std::string_view word);
// A whole number from 0 to LargestVolume.
std::optional<int> ParseVolume(std::string_view word);
// yes/no, y/n, on/off, true/false, t/f, 1/0, in any case (Yes, YES, ...).
std::optional<bool> ParseSwitch(std::string_view word);

const char* PacingName(Pacing pacing);
const char* ScalingName(Scaling scaling);
std::string WindowScaleName(int scale);

// Whole decimal number without sign, spaces or leading "+"; nullopt when
// the word is not one or exceeds `largest`.
std::optional<int> ParseWholeNumber(std::string_view word, int largest);

}  // namespace vplat
