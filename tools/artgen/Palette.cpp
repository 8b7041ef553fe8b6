// The shared palette by median cut over the full-colour sheets, and the
// sheets reduced to it, dithered only where a painter asked for it.
#include "Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace art {

namespace {

// A colour seen on the sheets, with how much it should pull the palette.
struct Sample {
    double c[3];
    double weight;
};

struct Box {
    size_t begin, end;
};

// Perceptual weights for the channel distances (green matters most).
constexpr double ChannelWeight[3] = {3.0, 4.0, 2.0};

// The opaque colour of a premultiplied pixel, or -1 when it is transparent.
// Keeping the premultiplied value composites the antialiased edge over the
// black play field, which is where the sprites are seen.
int32_t OpaqueColour(uint32_t argb) {
    const int a = argb >> 24;
    if (a < AlphaCut) return -1;
    return static_cast<int32_t>(argb & 0xFFFFFF);
}

uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

// Samples from the sheets, binned at 6 bits per channel.  Weights grow with
// the square root of the count so that the small sprites are not swamped by
// the large pictures.
std::vector<Sample> CollectSamples(const SheetSurfaces& sheets) {
    struct Bin {
        double sum[3] = {0, 0, 0};
        double count = 0;
    };
    std::map<uint32_t, Bin> bins;   // ordered, so the result never depends on hashing
    for (cairo_surface_t* s : sheets) {
        for (int y = 0; y < SheetSize; ++y) {
            for (int x = 0; x < SheetSize; ++x) {
                const int32_t c = OpaqueColour(PixelAt(s, x, y));
                if (c < 0) continue;
                const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
                Bin& bin = bins[((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2)];
                bin.sum[0] += r;
                bin.sum[1] += g;
                bin.sum[2] += b;
                bin.count += 1;
            }
        }
    }
    std::vector<Sample> out;
    out.reserve(bins.size());
    for (const auto& [key, bin] : bins) {
        (void)key;
        out.push_back({{bin.sum[0] / bin.count, bin.sum[1] / bin.count, bin.sum[2] / bin.count},
                       std::sqrt(bin.count)});
    }
    return out;
}

double Distance(const double* a, const double* b) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += ChannelWeight[k] * (a[k] - b[k]) * (a[k] - b[k]);
    return d;
}

// The channel of widest weighted spread in a box, and that spread.
std::pair<int, double> WidestChannel(const std::vector<Sample>& s, const Box& b) {
    int best = 0;
    double spread = -1;
    for (int k = 0; k < 3; ++k) {
        double lo = 1e9, hi = -1e9;
        for (size_t i = b.begin; i < b.end; ++i) {
            lo = std::min(lo, s[i].c[k]);
            hi = std::max(hi, s[i].c[k]);
        }
        const double w = (hi - lo) * std::sqrt(ChannelWeight[k]);
        if (w > spread) {
            spread = w;
            best = k;
        }
    }
    return {best, spread};
}

double BoxWeight(const std::vector<Sample>& s, const Box& b) {
    double w = 0;
    for (size_t i = b.begin; i < b.end; ++i) w += s[i].weight;
    return w;
}

// Median cut: split the box with the largest weight × spread at the
// weighted median of its widest channel, until n boxes exist.
std::vector<Box> MedianCut(std::vector<Sample>& s, size_t n) {
    std::vector<Box> boxes{{0, s.size()}};
    while (boxes.size() < n) {
        int pick = -1;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            const double score = BoxWeight(s, boxes[i]) * WidestChannel(s, boxes[i]).second;
            if (score > bestScore) {
                bestScore = score;
                pick = static_cast<int>(i);
            }
        }
        if (pick < 0) break;
        Box b = boxes[pick];
        const int k = WidestChannel(s, b).first;
        std::stable_sort(s.begin() + b.begin, s.begin() + b.end,
                         [k](const Sample& x, const Sample& y) { return x.c[k] < y.c[k]; });
        const double half = BoxWeight(s, b) / 2;
        double acc = 0;
        size_t cut = b.begin + 1;
        for (size_t i = b.begin; i < b.end - 1; ++i) {
            acc += s[i].weight;
            cut = i + 1;
            if (acc >= half) break;
        }
        boxes[pick] = {b.begin, cut};
        boxes.push_back({cut, b.end});
    }
    return boxes;
}

// Lloyd refinement: move every free centre to the mean of its samples.
void Refine(const std::vector<Sample>& s, std::vector<std::array<double, 3>>& centres, size_t fixed,
            int rounds) {
    std::vector<size_t> owner(s.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < s.size(); ++i) {
            double best = 1e18;
            for (size_t c = 0; c < centres.size(); ++c) {
                const double d = Distance(s[i].c, centres[c].data());
                if (d < best) {
                    best = d;
                    owner[i] = c;
                }
            }
        }
        std::vector<std::array<double, 4>> acc(centres.size(), {0, 0, 0, 0});
        for (size_t i = 0; i < s.size(); ++i) {
            for (int k = 0; k < 3; ++k) acc[owner[i]][k] += s[i].c[k] * s[i].weight;
            acc[owner[i]][3] += s[i].weight;
        }
        for (size_t c = fixed; c < centres.size(); ++c) {
            if (acc[c][3] <= 0) continue;
            for (int k = 0; k < 3; ++k) centres[c][k] = acc[c][k] / acc[c][3];
        }
    }
}

Rgb8 ToBytes(const std::array<double, 3>& c) {
    auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    Rgb8 out{byte(c[0]), byte(c[1]), byte(c[2])};
    // Only the colour key may be pure black.
    if (out.r < 3 && out.g < 3 && out.b < 3) out = {3, 3, 5};
    return out;
}

std::array<Rgb8, 256> BuildPalette(const SheetSurfaces& sheets) {
    std::vector<Sample> samples = CollectSamples(sheets);
    // Outline ink and pure white are always present, exactly.
    std::vector<std::array<double, 3>> centres{{8, 8, 12}, {255, 255, 255}};
    const size_t fixed = centres.size();
    for (const Box& b : MedianCut(samples, 255 - fixed)) {
        std::array<double, 4> acc{0, 0, 0, 0};
        for (size_t i = b.begin; i < b.end; ++i) {
            for (int k = 0; k < 3; ++k) acc[k] += samples[i].c[k] * samples[i].weight;
            acc[3] += samples[i].weight;
        }
        centres.push_back({acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3]});
    }
    Refine(samples, centres, fixed, 8);
    std::array<Rgb8, 256> pal{};
    pal[0] = {0, 0, 0};
    for (size_t i = 0; i < 255; ++i) pal[i + 1] = i < centres.size() ? ToBytes(centres[i]) : Rgb8{3, 3, 5};
    return pal;
}

// Nearest palette entry other than the colour key.
uint8_t Nearest(const std::array<Rgb8, 256>& pal, uint32_t rgb) {
    const double c[3] = {double((rgb >> 16) & 255), double((rgb >> 8) & 255), double(rgb & 255)};
    int best = 1;
    double bestD = 1e18;
    for (int i = 1; i < 256; ++i) {
        const double p[3] = {double(pal[i].r), double(pal[i].g), double(pal[i].b)};
        const double d = Distance(c, p);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

// Error diffusion (Floyd and Steinberg's weights, damped a little so that
// flat areas stay quiet): the error of each dithered pixel is spread to its
// dithered neighbours to the right and below.  Unlike an ordered matrix it
// leaves no regular crosshatch over a gradient.
constexpr double Damping = 0.85;

struct ErrorRows {
    std::vector<std::array<double, 3>> current, next;
    ErrorRows() : current(SheetSize + 2), next(SheetSize + 2) {}
    void Advance() {
        current.swap(next);
        for (auto& e : next) e = {0, 0, 0};
    }
};

uint32_t WithError(uint32_t rgb, const std::array<double, 3>& e) {
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        const int v = std::clamp(int(std::lround(double((rgb >> shift) & 255) + e[k])), 0, 255);
        out |= uint32_t(v) << shift;
    }
    return out;
}

void Spread(ErrorRows& rows, int x, uint32_t wanted, const Rgb8& got) {
    const double diff[3] = {double((wanted >> 16) & 255) - got.r, double((wanted >> 8) & 255) - got.g,
                            double(wanted & 255) - got.b};
    for (int k = 0; k < 3; ++k) {
        const double d = diff[k] * Damping / 16;
        rows.current[x + 2][k] += 7 * d;
        rows.next[x][k] += 3 * d;
        rows.next[x + 1][k] += 5 * d;
        rows.next[x + 2][k] += 1 * d;
    }
}

}  // namespace

IndexedSheets Quantize(const SheetSurfaces& sheets, const DitherMasks& dither) {
    IndexedSheets out;
    out.palette = BuildPalette(sheets);
    std::map<uint32_t, uint8_t> cache;
    for (int s = 0; s < SheetCount; ++s) {
        std::vector<uint8_t>& px = out.pixels[s];
        px.assign(SheetSize * SheetSize, 0);
        ErrorRows rows;
        for (int y = 0; y < SheetSize; ++y, rows.Advance()) {
            for (int x = 0; x < SheetSize; ++x) {
                int32_t c = OpaqueColour(PixelAt(sheets[s], x, y));
                if (c < 0) continue;
                const bool dithered = dither[s][y * SheetSize + x] != 0;
                if (dithered) c = static_cast<int32_t>(WithError(static_cast<uint32_t>(c), rows.current[x + 1]));
                auto it = cache.find(static_cast<uint32_t>(c));
                if (it == cache.end()) it = cache.emplace(c, Nearest(out.palette, c)).first;
                px[y * SheetSize + x] = it->second;
                if (dithered) Spread(rows, x, static_cast<uint32_t>(c), out.palette[it->second]);
            }
        }
    }
    return out;
}

}  // namespace art
