// The sim's screenshots: a picture of the back buffer as a PNG file.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

// Writes width x height pixels (0x00RRGGBB) as an 8-bit RGB PNG.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& why);

}  // namespace sim
