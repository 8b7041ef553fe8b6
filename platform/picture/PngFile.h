// PNG pictures in memory: the game's 640 x 480 picture out (screenshots and
// the headless runner's shots), the window icon in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vplat {

// Encodes width x height pixels of 0x00RRGGBB as an 8-bit RGB PNG.
bool EncodePng(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& png);

// Decodes a PNG into 0xAARRGGBB pixels; false for anything that is not one.
bool DecodePng(const uint8_t* bytes, size_t length, std::vector<uint32_t>& pixels, int& width,
               int& height);

}  // namespace vplat
