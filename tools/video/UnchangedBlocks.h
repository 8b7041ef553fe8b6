// Which 16 x 16 blocks of a scaled picture show the same game pixels as the
// picture before: the encoder repeats those instead of searching them.
// From one frame to the next most of the screen (the black of space, the
// panel) stays as it was.
#pragma once

#include <cstdint>

namespace video {

// Sets flags[by * across + bx] to `unchanged` for each block of the
// picture `scale` times 640 x 480 whose game pixels (those it covers, even
// in part) are the same in `now` and `before` (640 x 480 each), 0 for the
// others.
void MarkUnchangedBlocks(const uint32_t* now, const uint32_t* before, int scale, int across, int down,
                         uint8_t unchanged, uint8_t* flags);

}  // namespace video
