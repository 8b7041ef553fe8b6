// Rows first (most are as they were), then the blocks of the rows that are not.
#include "UnchangedBlocks.h"

#include <algorithm>
#include <cstring>

#include "PictureScaler.h"

namespace video {

namespace {

// The side of a block in output pixels; the flag grid the caller passes is laid out in these
// units.
constexpr int BlockSize = 16;

// The game pixels a run of output pixels [first, first + BlockSize) covers.
struct Span {
    int from, to;  // inclusive
};
// Dividing both ends by the scale takes in game pixels a block shows only in part. At scale 3,
// block 0 covers game pixels 0 to 5 and block 1 covers 5 to 10, so a change in pixel 5 marks both.
Span Covered(int block, int scale, int limit) {
    const int from = block * BlockSize / scale;
    return Span{from, std::min((block * BlockSize + BlockSize - 1) / scale, limit - 1)};
}

}  // namespace

void MarkUnchangedBlocks(const uint32_t* now, const uint32_t* before, int scale, int across, int down,
                         uint8_t unchanged, uint8_t* flags) {
    bool rowChanged[PictureHeight];
    // Each game row is compared whole just once, so an unchanged row costs no block comparisons
    // below, even when two block rows share it.
    for (int gy = 0; gy < PictureHeight; ++gy)
        rowChanged[gy] = std::memcmp(now + gy * PictureWidth, before + gy * PictureWidth,
                                     PictureWidth * sizeof(uint32_t)) != 0;
    for (int by = 0; by < down; ++by) {
        uint8_t* row = flags + static_cast<size_t>(by) * across;
        // Blocks start as unchanged and are only ever cleared, so those wholly outside the picture
        // keep the flag. `unchanged` must not be 0, which stands for changed.
        std::fill(row, row + across, unchanged);
        if (by * BlockSize >= PictureHeight * scale) continue;
        const Span rows = Covered(by, scale, PictureHeight);
        for (int gy = rows.from; gy <= rows.to; ++gy) {
            if (!rowChanged[gy]) continue;
            const uint32_t* a = now + gy * PictureWidth;
            const uint32_t* b = before + gy * PictureWidth;
            for (int bx = 0; bx < across; ++bx) {
                // A block already cleared by an earlier row needs no second look.
                if (!row[bx] || bx * BlockSize >= PictureWidth * scale) continue;
                const Span cols = Covered(bx, scale, PictureWidth);
                if (std::memcmp(a + cols.from, b + cols.from, (cols.to - cols.from + 1) * sizeof(uint32_t)) != 0)
                    row[bx] = 0;
            }
        }
    }
}

}  // namespace video
