// The host's layer over the picture.  See Overlay.h.
#include "Overlay.h"

#include <algorithm>

namespace vhost {

// Paints rectangles by replacing pixels, never blending, so a later one hides an earlier one, and
// judges emptiness by alpha alone: a coloured pixel with alpha 0 still counts as clear.
bool Overlay::Empty() const {
    return std::all_of(pixels_.begin(), pixels_.end(), [](uint32_t p) { return (p >> 24) == 0; });
}

void Overlay::Fill(int x, int y, int w, int h, uint32_t argb) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    for (int row = y0; row < y1; ++row)
        std::fill(pixels_.begin() + size_t(row) * width_ + x0, pixels_.begin() + size_t(row) * width_ + x1, argb);
}

}  // namespace vhost
