// The sprite manager and its software blitter.
#include "DDDDSprite.h"

#include <cstdlib>

#include "DDDD.h"

namespace vplat {

// ---- registers ----

const TDDDDShape& TDDDDSprReg::CurrentShape() const { return owner_->Shape[IShape + Frame]; }

// Ping-pong turns without showing an end frame twice: with frames 0 to 3, going forward from 3
// gives 4, which is past the end, so Frame becomes 2 and Backward is set. The sequence runs 0 1 2
// 3 2 1 0 1. Without PingPong, Frame wraps from LastFrame to FirstFrame.
void TDDDDSprReg::AdvanceFrame() {
    if (!PingPong) {
        Frame += 1;
        if (Frame > LastFrame) Frame = FirstFrame;
    } else if (!Backward) {
        Frame += 1;
        if (Frame > LastFrame) {
            Frame = LastFrame - 1;
            Backward = true;
        }
    } else {
        Frame -= 1;
        if (Frame < FirstFrame) {
            Frame = FirstFrame + 1;
            Backward = false;
        }
    }
}

int32_t TDDDDSprReg::DisplayWidth() const {
    const TDDDDShape& s = CurrentShape();
    int32_t w = std::abs(s.Right - s.Left);
    // Multiplies before dividing, so that the ratio is not truncated first: a shape 32 wide at 3/2
    // gives 96 / 2 = 48.
    if (XStretch) w = w * XNum / XDen;
    return w;
}

int32_t TDDDDSprReg::DisplayHeight() const {
    const TDDDDShape& s = CurrentShape();
    int32_t h = std::abs(s.Bottom - s.Top);
    if (YStretch) h = h * YNum / YDen;
    return h;
}

// Stores a ratio, not a width, taken against the shape of the current frame. Asking for 48 on a
// shape 32 wide keeps 48/32, so a later frame 16 wide is displayed at 24. Asking for the shape's
// own width puts the ratio back to 1/1.
void TDDDDSprReg::SetDisplayWidth(int32_t w) {
    const TDDDDShape& s = CurrentShape();
    const int32_t own = std::abs(s.Right - s.Left);
    if (w == own) {
        XStretch = false;
        XNum = XDen = 1;
    } else {
        XStretch = true;
        XNum = w;
        XDen = own;
    }
}

void TDDDDSprReg::SetDisplayHeight(int32_t h) {
    const TDDDDShape& s = CurrentShape();
    const int32_t own = std::abs(s.Bottom - s.Top);
    if (h == own) {
        YStretch = false;
        YNum = YDen = 1;
    } else {
        YStretch = true;
        YNum = h;
        YDen = own;
    }
}

// ---- manager ----

TDDDDSprite::TDDDDSprite(TDDDD* display, int32_t slotCount, int32_t shapeCount)
    : Shape(shapeCount), display_(display), slotCount_(slotCount), shapeCount_(shapeCount) {
    slots_.reserve(slotCount);
    // Each register keeps a pointer to this manager to look up its shape; the manager owns the
    // registers and deletes them in its destructor.
    for (int32_t i = 0; i < slotCount; ++i) slots_.push_back(new TDDDDSprReg(this));
    SetMaxZ(0);
}

TDDDDSprite::~TDDDDSprite() {
    for (TDDDDSprReg* r : slots_) delete r;
}

void TDDDDSprite::SetShape(int32_t index, TDDDDSurface* sheet, int32_t left, int32_t top,
                           int32_t width, int32_t height) {
    Shape[index] = TDDDDShape{sheet, left, top, left + width, top + height};
}

// Gives each depth from 0 to n a bucket of a power of two entries, the smallest that holds every
// slot: 100 slots give a shift of 7 and 128 entries. A bucket therefore cannot overflow even when
// all slots share one depth. The counts restart at zero, so DrawZ draws nothing until the next
// SortByZ.
void TDDDDSprite::SetMaxZ(int32_t n) {
    bucketShift_ = 0;
    while ((1 << bucketShift_) < slotCount_) ++bucketShift_;
    buckets_.assign(static_cast<size_t>(n + 1) << bucketShift_, 0);
    bucketCounts_.assign(n + 1, 0);
    maxZ_ = n;
}

void TDDDDSprite::SortByZ() {
    for (int32_t& c : bucketCounts_) c = 0;
    for (int32_t i = slotCount_ - 1; i >= 0; --i) {
        const TDDDDSprReg& r = *slots_[i];
        if (!r.Visible) continue;
        if (r.Z < 0 || r.Z > maxZ_) continue;  // out of the depth range: not drawn
        buckets_[(static_cast<size_t>(r.Z) << bucketShift_) + bucketCounts_[r.Z]++] = i;
    }
}

// Draws from the buckets as the last SortByZ left them: a change to Visible or Z since then has no
// effect here, while position, frame and stretch are read now.
void TDDDDSprite::DrawZ(int32_t z) {
    if (z < 0 || z > maxZ_) return;
    const size_t row = static_cast<size_t>(z) << bucketShift_;
    for (int32_t k = 0; k < bucketCounts_[z]; ++k) DrawSlot(*slots_[buckets_[row + k]]);
}

// A picture no one looks at is not drawn: the order and the pixels are
// the display's alone, nothing the game reads.
void TDDDDSprite::DrawAll() {
    if (!display_->Drawing()) return;
    SortByZ();
    for (int32_t z = 0; z <= maxZ_; ++z) DrawZ(z);
}

void TDDDDSprite::DrawSlot(const TDDDDSprReg& r) {
    const int32_t k = r.IShape + r.Frame;
    if (k < 0 || k >= shapeCount_) return;
    const TDDDDShape& s = Shape[k];
    if (!s.Sheet) return;
    const TDDDDSurface& sheet = *s.Sheet;
    // BlitKeyed clips only the destination, so the source rectangle has to lie within the sheet
    // before it is called; an empty or reversed one is not drawn.
    if (s.Left < 0 || s.Top < 0 || s.Right > sheet.Width() || s.Bottom > sheet.Height() ||
        s.Right <= s.Left || s.Bottom <= s.Top)
        return;
    int32_t right = r.X + (s.Right - s.Left), bottom = r.Y + (s.Bottom - s.Top);
    // One flag is enough to scale both axes, because the setters leave an unstretched axis at 1/1,
    // which keeps its size.
    if (r.XStretch || r.YStretch) {
        right = r.X + (s.Right - s.Left) * r.XNum / r.XDen;
        bottom = r.Y + (s.Bottom - s.Top) * r.YNum / r.YDen;
    }
    // BackRows counts the rows as drawn, so it gets the final bottom, after stretching. The
    // blitter then addresses the buffer by absolute row and clips by itself.
    BlitKeyed(display_->BackRows(r.Y, bottom), display_->Width(), display_->Height(), sheet.Pixels(),
              sheet.Width(), s.Left, s.Top, s.Right, s.Bottom, r.X, r.Y, right, bottom,
              sheet.ColorKey());
}

// ---- blitter ----

namespace {

// One row of a keyed copy.  Written as a select that stores every pixel
// (the old value where the key shows) so that the compiler turns it into
// vector compares and blends instead of a branch per pixel.
inline void KeyedRow(uint32_t* d, const uint32_t* s, int w, uint32_t key) {
    for (int x = 0; x < w; ++x) {
        const uint32_t p = s[x];
        d[x] = p != key ? p : d[x];
    }
}

void BlitRowsPlain(uint32_t* dst, int dstW, const uint32_t* src, int srcPitch, int sx, int sy,
                   int dx0, int dy0, int w, int h, uint32_t key) {
    for (int y = 0; y < h; ++y)
        KeyedRow(dst + static_cast<size_t>(dy0 + y) * dstW + dx0,
                 src + static_cast<size_t>(sy + y) * srcPitch + sx, w, key);
}

// A scaled row: destination column x takes source column
// sl + (x - dl) * sw / dw, stepped as a quotient and remainder so that no
// pixel needs a division.
void BlitRowScaled(uint32_t* drow, const uint32_t* srow, int sl, int sw, int dl, int dw, int cl,
                   int cr, uint32_t key) {
    // Starts at the clipped column cl but measures from the unclipped dl, so a sprite cut at the
    // left edge shows the same pixels as when whole. The product is taken in 64 bits before the
    // division.
    const int64_t start = static_cast<int64_t>(cl - dl) * sw;
    int sx = sl + static_cast<int>(start / dw);
    int rem = static_cast<int>(start % dw);
    // For 3 source columns over 5 destination columns, whole is 0 and part is 3; rem runs 0, 3, 1,
    // 4, 2 and the source columns come out as 0, 0, 1, 1, 2.
    const int whole = sw / dw, part = sw % dw;
    for (int x = cl; x < cr; ++x) {
        const uint32_t p = srow[sx];
        if (p != key) drow[x] = p;
        sx += whole;
        rem += part;
        if (rem >= dw) {
            rem -= dw;
            ++sx;
        }
    }
}

}  // namespace

void BlitKeyed(uint32_t* dst, int dstW, int dstH, const uint32_t* src, int srcPitch, int sl,
               int st, int sr, int sb, int dl, int dt, int dr, int db, uint32_t key) {
    const int sw = sr - sl, sh = sb - st, dw = dr - dl, dh = db - dt;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // Clip the destination to the target; the source follows in proportion.
    const int cl = dl < 0 ? 0 : dl, ct = dt < 0 ? 0 : dt;
    const int cr = dr > dstW ? dstW : dr, cb = db > dstH ? dstH : db;
    if (cl >= cr || ct >= cb) return;
    // At equal size, the source moves by as many pixels as the clip cut off: with dl at -10,
    // copying starts 10 columns into the source rectangle.
    if (sw == dw && sh == dh) {
        BlitRowsPlain(dst, dstW, src, srcPitch, sl + (cl - dl), st + (ct - dt), cl, ct, cr - cl,
                      cb - ct, key);
        return;
    }
    for (int y = ct; y < cb; ++y) {
        // Rows are few enough for a division each; y - dt counts from the unclipped top, as the
        // columns do.
        const int sy = st + static_cast<int>(static_cast<int64_t>(y - dt) * sh / dh);
        BlitRowScaled(dst + static_cast<size_t>(y) * dstW, src + static_cast<size_t>(sy) * srcPitch,
                      sl, sw, dl, dw, cl, cr, key);
    }
}

}  // namespace vplat
