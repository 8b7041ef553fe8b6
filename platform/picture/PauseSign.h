// The paused picture: the last frame dimmed, with "PAUSED" and how to go on
// drawn over its middle.  Drawn by the display on its own copy, so the
// game's picture and sprites are untouched.
#pragma once

#include <cstdint>

namespace vplat {

// Writes into `out` (width x height, 0x00RRGGBB) the dimmed `picture` with
// the sign; the picture must be at least 320 x 120 for the sign to fit.
void DrawPausedPicture(const uint32_t* picture, uint32_t* out, int width, int height);
// Only the dimming, for a pause whose sign the host's menu replaces.
void DimPicture(const uint32_t* picture, uint32_t* out, int width, int height);

}  // namespace vplat
