// The host's layer over the game's picture: the size of the picture, in
// 0xAARRGGBB pixels (alpha 0 clear, 255 opaque, not premultiplied), which a
// back end lays over whatever its window shows (Video::SetOverlay).  The
// game's picture, its screenshots, replays and videos never hold it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vhost {

class Overlay {
public:
    // Made once, at the picture's size.
    Overlay(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height, 0) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    const uint32_t* Pixels() const { return pixels_.data(); }
    uint32_t At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

    void Clear() { std::fill(pixels_.begin(), pixels_.end(), 0u); }
    // Whether nothing is drawn (the back end may then skip the layer).
    bool Empty() const;
    // A rectangle of one colour, clipped to the layer.
    void Fill(int x, int y, int w, int h, uint32_t argb);
    void Put(int x, int y, uint32_t argb) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[size_t(y) * width_ + x] = argb;
    }

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
};

}  // namespace vhost
