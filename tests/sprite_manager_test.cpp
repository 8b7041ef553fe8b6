// The sprite manager: draw order, skipped slots, stretch arithmetic,
// animation steps, clipping and colour-key transparency, drawn for real
// into a display's back buffer; and the display's partial clears and the
// rows it tells the presentation to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "DDDD.h"
#include "picture/ChangedRows.h"
#include "DDDDSprite.h"
#include "game_fixture.h"

namespace {

using vplat::TDDDD;
using vplat::TDDDDSprite;
using vplat::TDDDDSprReg;
using vplat::TDDDDSurface;

constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;

// A private display and manager with a 64 x 16 sheet: shape 0 is a solid red
// 16 x 16 square, shape 1 solid green, shape 2 a 16 x 16 cell whose left
// half is transparent (key 0) and right half blue, shape 3 a 48 x 16 strip.
class SpriteManager : public ::testing::Test {
protected:
    void SetUp() override {
        StartHeadlessGame();  // installs the headless back end
        display = new TDDDD("test", 640, 480);
        sheet = new TDDDDSurface(display, 128, 16, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 128; ++x) {
                uint32_t c = 0;
                if (x < 16) c = Red;
                else if (x < 32) c = Green;
                else if (x < 48) c = x < 40 ? 0 : Blue;
                else c = Red;
                sheet->Pixels()[y * 128 + x] = c;
            }
        sprites = new TDDDDSprite(display, 670, 600);
        sprites->SetShape(0, sheet, 0, 0, 16, 16);
        sprites->SetShape(1, sheet, 16, 0, 16, 16);
        sprites->SetShape(2, sheet, 32, 0, 16, 16);
        sprites->SetShape(3, sheet, 48, 0, 48, 16);
        display->ClearBack();
    }
    void TearDown() override {
        delete sprites;
        delete sheet;
        delete display;
    }
    TDDDDSprReg& Put(int slot, int shape, int x, int y) {
        TDDDDSprReg& r = sprites->GetSlot(slot);
        r.IShape = shape;
        r.Frame = 0;
        r.X = x;
        r.Y = y;
        r.Show();
        return r;
    }
    uint32_t At(int x, int y) const { return display->Picture()[y * 640 + x]; }
    int CountColoured() const {
        return static_cast<int>(std::count_if(display->Picture(), display->Picture() + 640 * 480,
                                              [](uint32_t p) { return p != 0; }));
    }

    TDDDD* display = nullptr;
    TDDDDSurface* sheet = nullptr;
    TDDDDSprite* sprites = nullptr;
};

TEST_F(SpriteManager, LowerSlotNumbersAreDrawnOnTop) {
    Put(5, 0, 100, 100);
    Put(6, 1, 108, 100);
    sprites->DrawAll();
    EXPECT_EQ(At(110, 105), Red);    // the overlap shows slot 5
    EXPECT_EQ(At(120, 105), Green);  // slot 6 where it is alone
    EXPECT_EQ(At(99, 105), 0u);
}

TEST_F(SpriteManager, ColourKeyedPixelsLetTheBackgroundThrough) {
    Put(1, 2, 200, 200);
    Put(2, 1, 200, 200);
    sprites->DrawAll();
    EXPECT_EQ(At(203, 205), Green);  // transparent left half of slot 1
    EXPECT_EQ(At(212, 205), Blue);
}

TEST_F(SpriteManager, HiddenAndBrokenSlotsAreSkippedOthersDrawn) {
    Put(10, 0, 0, 0).Hide();
    Put(11, 600, 40, 0);  // beyond the shape table
    Put(12, 7, 80, 0);    // an empty shape
    Put(13, 1, 120, 0);
    sprites->DrawAll();
    EXPECT_EQ(At(5, 5), 0u);
    EXPECT_EQ(At(125, 5), Green);
    EXPECT_EQ(CountColoured(), 16 * 16);

    // Showing a hidden slot again draws it as it was.
    display->ClearBack();
    sprites->GetSlot(10).Show();
    sprites->DrawAll();
    EXPECT_EQ(At(5, 5), Red);
}

TEST_F(SpriteManager, ClippingAtTheEdgesOfTheBackBuffer) {
    Put(1, 0, -8, 50);
    sprites->DrawAll();
    EXPECT_EQ(CountColoured(), 8 * 16);  // only the right half shows
    EXPECT_EQ(At(0, 50), Red);
    EXPECT_EQ(At(7, 65), Red);

    display->ClearBack();
    sprites->GetSlot(1).X = 640;
    sprites->DrawAll();
    EXPECT_EQ(CountColoured(), 0);

    display->ClearBack();
    sprites->GetSlot(1).X = 632;
    sprites->GetSlot(1).Y = 472;
    sprites->DrawAll();
    EXPECT_EQ(CountColoured(), 8 * 8);
}

TEST_F(SpriteManager, SetDisplayWidthStretchesAndKeepsItsRatio) {
    TDDDDSprReg& r = Put(1, 0, 0, 0);
    r.SetDisplayWidth(16);
    EXPECT_FALSE(r.XStretch);
    EXPECT_EQ(r.XNum, 1);
    EXPECT_EQ(r.XDen, 1);

    r.SetDisplayWidth(160);
    EXPECT_TRUE(r.XStretch);
    EXPECT_EQ(r.DisplayWidth(), 160);
    sprites->DrawAll();
    EXPECT_EQ(CountColoured(), 160 * 16);

    display->ClearBack();
    r.SetDisplayWidth(0);
    EXPECT_EQ(r.DisplayWidth(), 0);
    sprites->DrawAll();
    EXPECT_EQ(CountColoured(), 0);

    // The ratio is fixed when set: a 48-wide frame is drawn at twice its width.
    display->ClearBack();
    r.SetDisplayWidth(32);
    r.Frame = 3;
    EXPECT_EQ(r.DisplayWidth(), 96);
    sprites->DrawAll();
    EXPECT_EQ(CountColoured(), 96 * 16);
}

TEST_F(SpriteManager, StretchedSpriteClippedOnTheLeftKeepsItsScale) {
    // Shape 2 doubled: its transparent half covers x -16..-1, the blue half 0..15.
    TDDDDSprReg& r = Put(1, 2, -16, 0);
    r.SetDisplayWidth(32);
    sprites->DrawAll();
    EXPECT_EQ(At(0, 0), Blue);
    EXPECT_EQ(At(15, 15), Blue);
    EXPECT_EQ(CountColoured(), 16 * 16);
}

TEST_F(SpriteManager, AnimationLoopsAndPingPongs) {
    struct Case {
        bool pingPong;
        int first, last;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {false, 2, 5, {1, 2, 3, 4, 5, 2, 3}},
        {true, 0, 3, {1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        TDDDDSprReg& r = sprites->GetSlot(20);
        r.Frame = 0;
        r.Backward = false;
        r.PingPong = c.pingPong;
        r.FirstFrame = c.first;
        r.LastFrame = c.last;
        for (int expected : c.frames) {
            sprites->AnimateSlot(20);
            EXPECT_EQ(r.Frame, expected) << (c.pingPong ? "ping-pong" : "loop");
        }
    }
}

// Windows that keep their copy of the picture the way the real one does:
// only the rows stamped since the picture a copy holds are compared.  One
// copy sees every picture, the other one in three, as the replay's fast
// forward shows them.
class CopyingVideo : public vplat::Video {
public:
    struct Copy {
        uint64_t every;
        std::vector<uint32_t> shown;
        uint64_t number = 0;
        int comparedRows = 0;
    };
    bool Open(const char*, int, int, char*, size_t) override { return true; }
    void Close() override {}
    void Present(const uint32_t* pixels, int w, int h, const vplat::RowStamps& rows) override {
        latest = rows.number;
        for (Copy& c : copies) {
            if (rows.number % c.every != 0) continue;
            if (c.shown.size() != size_t(w) * size_t(h)) c.shown.assign(size_t(w) * size_t(h), 0xDEADBEEF);
            c.comparedRows = 0;
            for (int y = 0; y < h; ++y) c.comparedRows += rows.stamps[y] > c.number ? 1 : 0;
            vplat::RowBand bands[vplat::MaxRowBands];
            vplat::TakeChangedRows(pixels, c.shown.data(), w, h, rows, c.number, bands);
            c.number = rows.number;
        }
    }
    void SetFullScreen(bool) override {}
    void SetClientSize(int, int) override {}
    void HideCursor() override {}
    bool PollEvent(vplat::Event&) override { return false; }

    Copy copies[2] = {Copy{1, {}}, Copy{3, {}}};
    Copy& everyPicture = copies[0];
    uint64_t latest = 0;  // the number of the last picture given
};

class PartialRedraw : public SpriteManager {
protected:
    void SetUp() override {
        SpriteManager::SetUp();
        saved_ = vplat::CurrentBackend().video;
        vplat::CurrentBackend().video = &video;
    }
    void TearDown() override {
        vplat::CurrentBackend().video = saved_;
        SpriteManager::TearDown();
    }
    bool AllBackColour() const {
        const uint32_t c = display->BackColor;
        return std::all_of(display->Picture(), display->Picture() + 640 * 480,
                           [c](uint32_t p) { return p == c; });
    }
    bool ShownIsPicture(const CopyingVideo::Copy& c) const {
        return std::equal(c.shown.begin(), c.shown.end(), display->Picture());
    }

    CopyingVideo video;

private:
    vplat::Video* saved_ = nullptr;
};

// Sprites all over and past the edges, stretched or not, for many frames,
// with the clear colour changing, a write through the whole buffer and a
// mode change among them: every clear leaves the clear colour everywhere,
// and a copy kept from the stamped rows is always the picture it was last
// given, whether it sees every picture or skips some.
TEST_F(PartialRedraw, EveryClearIsWholeAndTheCopyFromStampedRowsIsThePicture) {
    std::mt19937 rng(7);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 70 == 69) display->BackColor = uint32_t(pick(0, 0xFFFFFF));
        if (frame == 150) display->ChangeToWindow(640, 480);
        display->ClearBack();
        ASSERT_TRUE(AllBackColour()) << "frame " << frame;
        for (int slot = 0; slot < 8; ++slot) {
            TDDDDSprReg& r = sprites->GetSlot(slot);
            r.Hide();
            if (pick(0, 2) == 0) continue;
            Put(slot, pick(0, 3), pick(-60, 660), pick(-30, 500));
            r.XStretch = r.YStretch = pick(0, 3) == 0;
            r.XNum = pick(1, 5), r.XDen = pick(1, 3), r.YNum = pick(1, 5), r.YDen = pick(1, 3);
        }
        sprites->DrawAll();
        if (frame == 200) display->Back()[pick(0, 479) * 640 + pick(0, 639)] ^= 0xFFFFFF;
        display->Flip();
        for (const CopyingVideo::Copy& c : video.copies) {
            if (c.number != video.latest) continue;  // skipped this one
            ASSERT_TRUE(ShownIsPicture(c)) << "frame " << frame << ", every " << c.every;
        }
    }
}

// What it saves: a sprite standing still on an otherwise empty screen makes
// only its own rows worth a look, and a screen that stays empty none.
TEST_F(PartialRedraw, OnlyTheRowsDrawnOnOrClearedAreLookedAt) {
    const CopyingVideo::Copy& seen = video.everyPicture;
    display->Flip();  // the first picture: every row is new
    EXPECT_EQ(seen.comparedRows, 480);
    for (int frame = 0; frame < 3; ++frame) {
        display->ClearBack();
        Put(0, 0, 100, 200);
        sprites->DrawAll();
        display->Flip();
        EXPECT_EQ(seen.comparedRows, 16) << "frame " << frame;
    }
    sprites->GetSlot(0).Hide();
    display->ClearBack();
    display->Flip();
    EXPECT_EQ(seen.comparedRows, 16);  // cleared
    display->ClearBack();
    display->Flip();
    EXPECT_EQ(seen.comparedRows, 0);
    EXPECT_TRUE(ShownIsPicture(seen));
}

}  // namespace
