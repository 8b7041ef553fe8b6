// The program icons: the ship on a night-sky tile, in four sizes.
#pragma once

#include <filesystem>
#include <string>

namespace art {

// Writes DIR/{32x32,64x64,128x128,256x256}/vantorel.png.
bool WriteIcons(const std::filesystem::path& dir, std::string& why);

}  // namespace art
