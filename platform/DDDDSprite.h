// The sprite manager: a table of shapes (a rectangle on a sheet) and a fixed
// array of sprite registers, drawn once per frame onto the back buffer.
//
// Draw order: every visible register is bucketed by depth, walking from the
// highest slot number down, so at equal depth the lowest slot ends on top.
// Pixels equal to the sheet's colour key are not drawn.  Destinations are
// clipped to the back buffer; stretched draws keep their scale when clipped.
#pragma once

#include <cstdint>
#include <vector>

namespace vplat {

class TDDDD;
class TDDDDSurface;
class TDDDDSprite;

struct TDDDDShape {
    TDDDDSurface* Sheet = nullptr;
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TDDDDSprReg {
public:
    explicit TDDDDSprReg(TDDDDSprite* owner) : owner_(owner) {}

    int32_t XNum = 1, XDen = 1, YNum = 1, YDen = 1;
    bool XStretch = false, YStretch = false;
    int32_t IShape = 0, Frame = 0, LastFrame = 0, FirstFrame = 0;
    int32_t X = 0, Y = 0, Z = 0;
    uint32_t Alpha = 0;
    bool Visible = false, PingPong = false, Backward = false;

    void Show() { Visible = true; }
    void Hide() { Visible = false; }
    void AdvanceFrame();
    int32_t DisplayWidth() const;
    int32_t DisplayHeight() const;
    void SetDisplayWidth(int32_t w);
    void SetDisplayHeight(int32_t h);

private:
    const TDDDDShape& CurrentShape() const;
    TDDDDSprite* owner_;
};

class TDDDDSprite {
public:
    TDDDDSprite(TDDDD* display, int32_t slotCount, int32_t shapeCount);
    ~TDDDDSprite();
    TDDDDSprite(const TDDDDSprite&) = delete;
    TDDDDSprite& operator=(const TDDDDSprite&) = delete;

    std::vector<TDDDDShape> Shape;

    void SetShape(int32_t index, TDDDDSurface* sheet, int32_t left, int32_t top, int32_t width,
                  int32_t height);
    TDDDDSprReg& GetSlot(int32_t n) { return *slots_[n]; }
    void SetMaxZ(int32_t n);
    void AnimateSlot(int32_t n) { slots_[n]->AdvanceFrame(); }
    void SortByZ();
    void DrawZ(int32_t z);
    void DrawAll();

    int32_t SlotCount() const { return slotCount_; }
    int32_t ShapeCount() const { return shapeCount_; }

private:
    void DrawSlot(const TDDDDSprReg& r);

    TDDDD* display_;
    std::vector<TDDDDSprReg*> slots_;
    int32_t slotCount_, shapeCount_;
    std::vector<int32_t> buckets_;
    std::vector<int32_t> bucketCounts_;
    int32_t bucketShift_ = 0;
    int32_t maxZ_ = 0;
};

// Draws a source rectangle of a 32-bit sheet into a 32-bit target, skipping
// pixels equal to `key`, clipped to the target.  The destination rectangle
// may differ in size from the source (nearest-neighbour scaling).
void BlitKeyed(uint32_t* dst, int dstW, int dstH, const uint32_t* src, int srcPitch,
               int sl, int st, int sr, int sb, int dl, int dt, int dr, int db, uint32_t key);

}  // namespace vplat
