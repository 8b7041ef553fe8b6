// The generated graphics: cg.qda holds five valid 8-bit sheets on one
// palette, every shape of the atlas has a picture, animations move, the
// pieces that are tiled or stretched are drawn for it, and the generator
// gives the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "BMPReader.h"
#include "QDArchive.h"

namespace {

const std::string Archive = std::string(VANTOREL_DATA_DIR) + "/cg.qda";
const std::string Generator = std::string(VANTOREL_BIN_DIR) + "/tools/artgen/vantorel-artgen";

struct Group {
    int first, sheet, x0, y0, w, h, perRow, count;
};

// The grids the game cuts its shapes from.
constexpr Group Atlas[] = {
    {0, 0, 0, 0, 16, 16, 16, 96},      {96, 0, 160, 96, 16, 16, 6, 8},    {104, 0, 0, 96, 160, 96, 1, 1},
    {105, 0, 160, 128, 6, 8, 10, 10},  {115, 0, 160, 136, 6, 8, 10, 10},  {125, 0, 192, 112, 16, 16, 3, 3},
    {128, 0, 160, 144, 8, 8, 8, 8},    {149, 4, 0, 96, 256, 96, 1, 1},    {150, 1, 0, 0, 48, 48, 5, 12},
    {162, 1, 96, 96, 32, 32, 5, 5},    {167, 1, 0, 144, 16, 48, 4, 4},    {171, 1, 96, 128, 16, 16, 10, 20},
    {191, 1, 0, 192, 32, 32, 8, 8},    {199, 1, 0, 224, 16, 16, 16, 16},  {215, 1, 0, 240, 16, 16, 16, 16},
    {231, 1, 96, 160, 16, 16, 8, 8},   {250, 2, 0, 0, 32, 32, 8, 12},     {262, 2, 128, 32, 16, 16, 8, 16},
    {278, 2, 0, 64, 64, 64, 4, 11},    {290, 3, 0, 0, 48, 48, 4, 4},      {294, 3, 0, 48, 32, 32, 4, 4},
    {298, 3, 0, 80, 32, 32, 8, 8},     {306, 3, 0, 128, 128, 128, 1, 1},  {307, 3, 192, 16, 8, 8, 8, 15},
    {322, 3, 128, 128, 16, 16, 8, 12}, {350, 4, 0, 0, 48, 48, 5, 7},
};

struct Rect {
    int sheet, left, top, w, h;
};

bool FindShape(int shape, Rect& r) {
    for (const Group& g : Atlas) {
        if (shape < g.first || shape >= g.first + g.count) continue;
        const int i = shape - g.first;
        r = {g.sheet, g.x0 + (i % g.perRow) * g.w, g.y0 + (i / g.perRow) * g.h, g.w, g.h};
        return true;
    }
    return false;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::vector<uint8_t> bytes;
    std::string why;
    EXPECT_TRUE(vplat::ReadWholeFile(p.string(), bytes, why)) << why;
    return bytes;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

class ArtData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int n = 0; n < 5; ++n) {
            const std::string name = "cg" + std::to_string(n + 1) + ".bmp";
            std::string why;
            ASSERT_TRUE(vplat::ReadQDEntry(Archive, name, files_[n], why)) << name << ": " << why;
            ASSERT_TRUE(vplat::DecodeBMP(files_[n].data(), files_[n].size(), sheets_[n], why)) << name << ": " << why;
        }
    }

    static uint32_t At(const Rect& r, int x, int y) {
        const vplat::Picture& p = sheets_[r.sheet];
        return p.pixels[static_cast<size_t>(r.top + y) * p.width + r.left + x];
    }

    static bool HasPicture(const Rect& r) {
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                if (At(r, x, y) != 0) return true;
        return false;
    }

    static bool SamePicture(const Rect& a, const Rect& b) {
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x)
                if (At(a, x, y) != At(b, x, y)) return false;
        return true;
    }

    static inline std::vector<uint8_t> files_[5];
    static inline vplat::Picture sheets_[5];
};

TEST_F(ArtData, SheetsAre8BitPicturesOnOnePaletteWithBlackAsTheOnlyKey) {
    std::vector<vplat::PaletteEntry> first;
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE("cg" + std::to_string(n + 1) + ".bmp");
        const std::vector<uint8_t>& b = files_[n];
        ASSERT_GE(b.size(), 14u + 40 + 1024 + 256 * 256);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(Le32(b, 2), b.size());
        EXPECT_EQ(Le32(b, 14), 40u);
        EXPECT_EQ(Le32(b, 18), 256u);
        EXPECT_EQ(Le32(b, 22), 256u);   // positive height: rows bottom-up
        EXPECT_EQ(b[28] | (b[29] << 8), 8);
        EXPECT_EQ(Le32(b, 30), 0u);
        EXPECT_EQ(Le32(b, 46), 256u);
        EXPECT_EQ(sheets_[n].width, 256);
        EXPECT_EQ(sheets_[n].height, 256);

        std::vector<vplat::PaletteEntry> pal;
        std::string why;
        ASSERT_TRUE(vplat::DecodeBMPPalette(b.data(), b.size(), pal, why)) << why;
        ASSERT_EQ(pal.size(), 256u);
        EXPECT_TRUE(pal[0].red == 0 && pal[0].green == 0 && pal[0].blue == 0);
        for (size_t i = 1; i < pal.size(); ++i) {
            EXPECT_FALSE(pal[i].red == 0 && pal[i].green == 0 && pal[i].blue == 0) << "entry " << i;
        }
        if (n == 0) {
            first = pal;
        } else {
            for (size_t i = 0; i < pal.size(); ++i) {
                EXPECT_TRUE(pal[i].red == first[i].red && pal[i].green == first[i].green &&
                            pal[i].blue == first[i].blue)
                    << "entry " << i << " differs from cg1.bmp";
            }
        }
    }
}

TEST_F(ArtData, EveryShapeHasAPictureButTheSpace) {
    int defined = 0;
    for (int shape = 0; shape < 600; ++shape) {
        Rect r;
        if (!FindShape(shape, r)) continue;
        ++defined;
        if (shape == 0) EXPECT_FALSE(HasPicture(r)) << "the space glyph must stay empty";
        else EXPECT_TRUE(HasPicture(r)) << "shape " << shape << " is empty";
    }
    EXPECT_EQ(defined, 316);
}

TEST_F(ArtData, AnimationFramesChangeFromEachToTheNext) {
    struct Strip {
        int first, count;
    };
    const Strip strips[] = {{96, 8},   {150, 7},  {157, 5},  {163, 4},  {167, 4},  {171, 10}, {181, 10},
                            {191, 8},  {199, 16}, {215, 16}, {231, 8},  {250, 12}, {262, 4},  {266, 4},
                            {270, 4},  {274, 4},  {278, 11}, {290, 4},  {294, 4},  {298, 8},  {307, 15},
                            {322, 12}, {350, 7}};
    for (const Strip& s : strips) {
        for (int k = 1; k < s.count; ++k) {
            Rect a, b;
            ASSERT_TRUE(FindShape(s.first + k - 1, a) && FindShape(s.first + k, b));
            EXPECT_FALSE(SamePicture(a, b)) << "shapes " << s.first + k - 1 << " and " << s.first + k << " are alike";
        }
    }
}

// Stretched sideways to any width, the gauge pieces must not change along a row.
TEST_F(ArtData, GaugePiecesAreUniformAlongEachRow) {
    for (int shape = 125; shape <= 127; ++shape) {
        Rect r;
        ASSERT_TRUE(FindShape(shape, r));
        for (int y = 0; y < r.h; ++y)
            for (int x = 1; x < r.w; ++x)
                EXPECT_EQ(At(r, x, y), At(r, 0, y)) << "shape " << shape << " at (" << x << ", " << y << ")";
    }
}

// Five tiles stacked: the join (bottom row against the next tile's top row)
// must be no harsher than the steps between rows inside the tile.
TEST_F(ArtData, PanelTileStacksWithoutAVisibleJoin) {
    Rect r;
    ASSERT_TRUE(FindShape(104, r));
    auto rowStep = [&](int ya, int yb) {
        long sum = 0;
        for (int x = 0; x < r.w; ++x) {
            const uint32_t a = At(r, x, ya), b = At(r, x, yb);
            for (int shift = 0; shift <= 16; shift += 8) sum += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
        }
        return sum;
    };
    long inside = 0;
    for (int y = 1; y < r.h; ++y) inside = std::max(inside, rowStep(y - 1, y));
    EXPECT_LE(rowStep(r.h - 1, 0), inside);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) ASSERT_NE(At(r, x, y), 0u) << "the panel has a transparent hole";
}

struct Colour {
    int r, g, b;
    int Max() const { return std::max({r, g, b}); }
    int Min() const { return std::min({r, g, b}); }
};

Colour Split(uint32_t c) { return {int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255)}; }

// The ship is hit at the centre pixel of its cell: that pixel is bright in
// every bank frame, and the pixels round its plus-shaped core are dark, so
// the core stands out from the fuselage whatever it is drawn over.
TEST_F(ArtData, ShipHitPointIsABrightCoreInADarkRingOnEveryBankFrame) {
    const int ring[][2] = {{-2, -1}, {-2, 0}, {-2, 1}, {2, -1}, {2, 0}, {2, 1}, {-1, -2}, {0, -2},
                           {1, -2},  {-1, 2}, {0, 2},  {1, 2},  {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int shape = 150; shape <= 156; ++shape) {
        SCOPED_TRACE("shape " + std::to_string(shape));
        Rect r;
        ASSERT_TRUE(FindShape(shape, r));
        const Colour centre = Split(At(r, 24, 24));
        EXPECT_GE(centre.Max(), 230);
        EXPECT_GE(centre.Min(), 110) << "the hit point is a strong colour, not white or cyan";
        for (const auto& d : ring) {
            const uint32_t c = At(r, 24 + d[0], 24 + d[1]);
            EXPECT_TRUE(c != 0 && Split(c).Max() < 64) << "ring pixel (" << d[0] << ", " << d[1] << ") is not dark";
        }
    }
}

// Items are drawn over the ship, ten at a time in hyper mode: each crystal
// keeps inside a 14 x 18 box and is hollow, so the ship shows through it.
TEST_F(ArtData, ItemsAreSmallHollowCrystals) {
    for (int shape = 191; shape <= 198; ++shape) {
        SCOPED_TRACE("shape " + std::to_string(shape));
        Rect r;
        ASSERT_TRUE(FindShape(shape, r));
        int left = r.w, right = -1, top = r.h, bottom = -1, seeThrough = 0;
        for (int y = 0; y < r.h; ++y) {
            int first = -1, last = -1;
            for (int x = 0; x < r.w; ++x) {
                if (At(r, x, y) == 0) continue;
                if (first < 0) first = x;
                last = x;
            }
            if (first < 0) continue;
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            for (int x = first; x <= last; ++x) seeThrough += At(r, x, y) == 0;
        }
        EXPECT_LE(right - left + 1, 14);
        EXPECT_LE(bottom - top + 1, 18);
        EXPECT_GE(right - left + 1, 8) << "too small to see";
        EXPECT_GE(bottom - top + 1, 12) << "too small to see";
        EXPECT_GE(seeThrough, 8) << "the crystal is filled";
    }
}

// An explosion opens with a near-white flash about 40 pixels across.
TEST_F(ArtData, ExplosionOpensWithAWideWhiteFlash) {
    Rect r;
    ASSERT_TRUE(FindShape(278, r));
    int left = r.w, right = -1, top = r.h, bottom = -1;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            if (Split(At(r, x, y)).Min() < 200) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_GE(right - left + 1, 34);
    EXPECT_GE(bottom - top + 1, 34);
}

// On the panel the values (digits, '%') are warmer than the letters of
// their labels, and the panel itself stays dark behind both: no bright bar
// or studs for the first letter of a line to run into.
TEST_F(ArtData, PanelValuesAreWarmerThanLabelsOnADarkPanel) {
    auto warmth = [&](const std::string& chars) {
        long sum = 0, n = 0;
        for (char ch : chars) {
            Rect r;
            EXPECT_TRUE(FindShape(ch - 32, r));
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) {
                    const Colour c = Split(At(r, x, y));
                    if (c.Max() < 128) continue;   // the outline
                    sum += c.r - c.b;
                    ++n;
                }
        }
        return n == 0 ? 0.0 : double(sum) / n;
    };
    EXPECT_GT(warmth("0123456789%"), warmth("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + 40);
    Rect panel;
    ASSERT_TRUE(FindShape(104, panel));
    for (int y = 0; y < panel.h; ++y)
        for (int x = 0; x < panel.w; ++x) {
            const Colour c = Split(At(panel, x, y));
            ASSERT_LT(c.r + c.g + c.b, 3 * 112) << "bright panel pixel at (" << x << ", " << y << ")";
        }
}

// The mean hue, in degrees, of the strongly coloured pixels of a shape, and
// how many there are; washed-out and dark pixels carry no hue worth seeing.
struct Hue {
    double degrees;
    int pixels;
};

Hue MeanHue(const vplat::Picture& sheet, const Rect& r) {
    double x = 0, y = 0;
    int n = 0;
    for (int py = 0; py < r.h; ++py) {
        for (int px = 0; px < r.w; ++px) {
            const uint32_t c = sheet.pixels[static_cast<size_t>(r.top + py) * sheet.width + r.left + px];
            const double red = (c >> 16) & 255, green = (c >> 8) & 255, blue = c & 255;
            const double hi = std::max({red, green, blue}), lo = std::min({red, green, blue});
            if (hi < 96 || hi - lo < 96) continue;
            const double h = std::atan2(std::sqrt(3.0) * (green - blue), 2 * red - green - blue);
            x += std::cos(h);
            y += std::sin(h);
            ++n;
        }
    }
    return {std::atan2(y, x) * 180 / 3.14159265358979323846, n};
}

// The enemy bullet must be the only thing of its colour on the field: the
// player's own pieces and effects that fly among the bullets (shots, shield,
// barrier rings, sparks and burst, the barrier bar, the ship's burst, items)
// keep well away from its hue, or a harmless spark reads as a shot to dodge.
TEST_F(ArtData, PlayerPiecesKeepClearOfTheEnemyBulletHue) {
    Rect bulletCell;
    ASSERT_TRUE(FindShape(199, bulletCell));
    const Hue bullet = MeanHue(sheets_[bulletCell.sheet], bulletCell);
    ASSERT_GT(bullet.pixels, 20);
    const int others[] = {127, 153, 157, 162, 163, 164, 165, 166, 167, 171, 181, 191,
                          231, 290, 291, 292, 293, 294, 295, 296, 298, 322, 326};
    for (int shape : others) {
        Rect r;
        ASSERT_TRUE(FindShape(shape, r));
        const Hue h = MeanHue(sheets_[r.sheet], r);
        if (h.pixels < 4) continue;   // white or grey: no hue to confuse
        double apart = std::fabs(h.degrees - bullet.degrees);
        if (apart > 180) apart = 360 - apart;
        EXPECT_GE(apart, 45.0) << "shape " << shape << " is coloured like the enemy bullet (hue " << h.degrees
                               << " against " << bullet.degrees << ")";
    }
}

// The share of a shape's strongly coloured pixels whose own hue lies within
// `within` degrees of `hue`.  A mean would not do for a craft of two
// colours: purple and orange average out to magenta.
double ShareNearHue(const vplat::Picture& sheet, const Rect& r, double hue, double within) {
    int near = 0, n = 0;
    for (int py = 0; py < r.h; ++py) {
        for (int px = 0; px < r.w; ++px) {
            const uint32_t c = sheet.pixels[static_cast<size_t>(r.top + py) * sheet.width + r.left + px];
            const double red = (c >> 16) & 255, green = (c >> 8) & 255, blue = c & 255;
            const double hi = std::max({red, green, blue}), lo = std::min({red, green, blue});
            if (hi < 96 || hi - lo < 96) continue;
            const double h = std::atan2(std::sqrt(3.0) * (green - blue), 2 * red - green - blue) * 180 /
                             3.14159265358979323846;
            double apart = std::fabs(h - hue);
            if (apart > 180) apart = 360 - apart;
            near += apart <= within;
            ++n;
        }
    }
    return n == 0 ? 0.0 : double(near) / n;
}

// The enemy craft and the wreckage they leave must not pass for live
// bullets either: hardly any of their coloured pixels share the bullet's hue.
TEST_F(ArtData, EnemyPartsKeepClearOfTheEnemyBulletHue) {
    Rect bulletCell;
    ASSERT_TRUE(FindShape(199, bulletCell));
    const Hue bullet = MeanHue(sheets_[bulletCell.sheet], bulletCell);
    for (int shape : {350, 351, 352, 353, 354, 355, 356, 262, 266, 267, 268, 269, 270, 274}) {
        Rect r;
        ASSERT_TRUE(FindShape(shape, r));
        const double share = ShareNearHue(sheets_[r.sheet], r, bullet.degrees, 25);
        EXPECT_LE(share, 0.1) << "shape " << shape << ": " << share * 100 << " % of it has the bullet's hue";
    }
}

// Two runs give the same bytes, and the archive holds exactly what the
// generator draws.
TEST_F(ArtData, GeneratorOutputIsTheSameOnEveryRun) {
    const auto base = std::filesystem::temp_directory_path() / ("vantorel-art-" + std::to_string(::getpid()));
    const auto a = base / "a", b = base / "b";
    for (const auto& dir : {a, b}) {
        const std::string cmd = "\"" + Generator + "\" \"" + dir.string() + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(a))
        if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), a).string());
    EXPECT_GE(names.size(), 10u);   // five sheets, the preview, four icons
    for (const std::string& n : names) {
        EXPECT_EQ(ReadFile(a / n), ReadFile(b / n)) << n << " differs between runs";
    }
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(files_[n], ReadFile(a / ("cg" + std::to_string(n + 1) + ".bmp"))) << "cg.qda is stale";
    }
    std::filesystem::remove_all(base);
}

}  // namespace
