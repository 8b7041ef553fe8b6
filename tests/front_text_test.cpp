// Sprite text, the marquee window and the shared menu cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprprocess.h"
#include "template.h"

namespace {

// The zero defaults let {} in the tables below stand for a released pad.
struct Pad {
    int32_t x = 0, y = 0, buttons = 0;
};

// One frame's input: `now` this frame, `before` the previous poll.
void SetInput(Pad before, Pad now) {
    // Both polls are written outright, so a case does not depend on the input the previous case
    // left behind.
    OldJoyX = before.x;
    OldJoyY = before.y;
    OldJoyButton = before.buttons;
    JoyX = now.x;
    JoyY = now.y;
    JoyButton = now.buttons;
}

// The world is reset before each test, so slots, cursor and pen position start alike; tests set
// whatever else they depend on.
class FrontText : public ::testing::Test {
protected:
    void SetUp() override { ResetPlayWorld(); }
    KeptSharedState kept_;
};

TEST_F(FrontText, DrawTextPlacesUnscaledGlyphsAndMovesDown) {
    // A slot that carried a stretched, animated picture before.
    vplat::TDDDDSprReg& used = Sprites->GetSlot(3);
    // Slot 3 will receive the second glyph. The old stretch and frame number would distort it or
    // pick another picture, so drawing has to clear them.
    used.IShape = 104;
    used.Frame = 2;
    used.LastFrame = 7;
    used.SetDisplayWidth(300);

    TextX = 40;
    TextY = 100;
    // The result is the number of glyphs, not the next free slot, which would be 5 here. TextX
    // stays for the next line while TextY goes down by 16.
    EXPECT_EQ(DrawText(2, "Az%", false), 3);
    EXPECT_EQ(TextX, 40);
    EXPECT_EQ(TextY, 116);
    const char expected[] = "Az%";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const vplat::TDDDDSprReg& g = Sprites->GetSlot(2 + i);
        EXPECT_TRUE(g.Visible);
        EXPECT_EQ(g.X, 40 + 16 * i);
        EXPECT_EQ(g.Y, 100);
        // Pictures follow the character codes from the space on: 'A' is 65 and uses picture 33.
        EXPECT_EQ(g.IShape, expected[i] - 32);
        EXPECT_EQ(g.Frame, 0);
        EXPECT_FALSE(g.XStretch);
        EXPECT_FALSE(g.YStretch);
        EXPECT_EQ(g.DisplayWidth(), 16);
        EXPECT_EQ(g.DisplayHeight(), 16);
    }
    EXPECT_EQ(used.LastFrame, 7) << "the animation range is left alone";
    EXPECT_FALSE(Sprites->GetSlot(5).Visible);
}

TEST_F(FrontText, CentringStartsAt328MinusEightPerGlyph) {
    struct Case {
        const char* text;
        int32_t x;
    };
    // Nine glyphs give 328 - 9 * 8 = 256. The empty text has no half width to subtract and leaves
    // 328 itself.
    const Case cases[] = {{"X", 320}, {"GAMESTART", 256}, {"0123456789ABCDEF", 200}, {"", 328}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An odd starting value shows that centring overwrites TextX instead of adding to it.
        TextX = -5;
        TextY = 0;
        DrawText(0, c.text, true);
        EXPECT_EQ(TextX, c.x);
        if (*c.text) {
            EXPECT_EQ(Sprites->GetSlot(0).X, c.x);
        }
    }
}

TEST_F(FrontText, EmptyStringUsesNoSlotButStillMovesDown) {
    TextY = 50;
    EXPECT_EQ(DrawText(0, "", false), 0);
    EXPECT_EQ(TextY, 66);
    EXPECT_FALSE(Sprites->GetSlot(0).Visible);
}

TEST_F(FrontText, HideSlotsIsInclusive) {
    for (int s = 0; s < 10; ++s) Sprites->GetSlot(s).Show();
    HideSlots(3, 6);
    for (int s = 0; s < 10; ++s) EXPECT_EQ(Sprites->GetSlot(s).Visible, s < 3 || s > 6) << s;
    HideSlots(7, 6);  // an empty range
    EXPECT_TRUE(Sprites->GetSlot(7).Visible);
}

TEST(MarqueeText, CyclicWindowStartsOneCharacterBeforeTheOffset) {
    struct Case {
        const char* source;
        int32_t offset, count;
        const char* window;
    };
    // The start is (offset - 1) modulo the length, kept non-negative: offset 0 gives -1, which
    // wraps to the last character, and offset -1 gives -2, which wraps to index 1, 'B'. For
    // 2147483647 the start is 2147483646, a multiple of 3, so the window begins at 'A'.
    const Case cases[] = {
        {"ABC", 0, 5, "CABCA"}, {"ABC", 4, 5, "ABCAB"}, {"ABC", 1, 3, "ABC"},
        {"ABC", 3, 2, "CA"},    {"ABC", -1, 4, "BCAB"}, {"ABC", 2, 0, ""},
        {"Q", 7, 3, "QQQ"},     {"ABC", 2147483647, 2, "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " at " + std::to_string(c.offset));
        // The caller supplies the buffer, which needs count + 1 bytes for the terminator; the
        // longest window here takes 6.
        char out[16];
        EXPECT_STREQ(MarqueeText(c.source, c.offset, c.count, out), c.window);
    }
}

TEST_F(FrontText, CursorMovesOncePerNewDirectionAndWraps) {
    struct Case {
        const char* name;
        Pad before, now;
        int32_t maxX, maxY, startX, startY;
        int32_t x, y;
        bool sound;
    };
    // maxX and maxY are the last valid positions, so 2 means three columns. A maximum of 0
    // switches that axis off, sound included. A move needs a direction that differs from the
    // previous poll, so going straight from left to right counts without a neutral frame between.
    const Case cases[] = {
        {"right", {}, {1, 0, 0}, 2, 2, 0, 0, 1, 0, true},
        {"held right does not repeat", {1, 0, 0}, {1, 0, 0}, 2, 2, 0, 0, 0, 0, false},
        {"left to right in one frame", {-1, 0, 0}, {1, 0, 0}, 2, 2, 0, 0, 1, 0, true},
        {"release is no move", {1, 0, 0}, {}, 2, 2, 1, 0, 1, 0, false},
        {"right from the last column wraps", {}, {1, 0, 0}, 2, 2, 2, 0, 0, 0, true},
        {"left from column 0 wraps", {}, {-1, 0, 0}, 2, 2, 0, 0, 2, 0, true},
        {"down from the last row wraps", {}, {0, 1, 0}, 2, 2, 0, 2, 0, 0, true},
        {"up from row 0 wraps", {}, {0, -1, 0}, 2, 2, 0, 0, 0, 2, true},
        {"maxX 0: no move, no sound", {}, {1, 0, 0}, 0, 2, 0, 0, 0, 0, false},
        {"maxY 0: no move, no sound", {}, {0, 1, 0}, 2, 0, 0, 0, 0, 0, false},
        {"diagonal moves both", {}, {1, 1, 0}, 2, 2, 0, 0, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests stay set until something clears them, so one case's sound would otherwise be
        // seen in the next.
        SoundRequest[SoundCursor] = SoundRequest[SoundConfirm] = 0;
        MenuCursorX = c.startX;
        MenuCursorY = c.startY;
        SetInput(c.before, c.now);
        MenuInput(c.maxX, c.maxY);
        EXPECT_EQ(MenuCursorX, c.x);
        EXPECT_EQ(MenuCursorY, c.y);
        // A diagonal moves both axes but still leaves the request at 1, not 2.
        EXPECT_EQ(SoundRequest[SoundCursor], c.sound ? 1 : 0);
        EXPECT_EQ(SoundRequest[SoundConfirm], 0);
        EXPECT_EQ(MenuDecision, 0);
    }
}

TEST_F(FrontText, DecisionNeedsANewPressAndButtonOneCancelsIt) {
    struct Case {
        const char* name;
        int32_t old, now;
        int32_t decision;
    };
    // A new press of button 0 counts +1 and one of button 1 counts -1, so both together give 0.
    // With 1 already held (2, then 3) button 0 alone is new and the decision stands. The value 12
    // is bits 2 and 3.
    const Case cases[] = {
        {"button 0 pressed", 0, 1, 1},
        {"button 0 held", 1, 1, 0},
        {"button 1 pressed", 0, 2, -1},
        {"both pressed", 0, 3, 0},
        {"button 0 pressed while 1 held", 2, 3, 1},
        {"buttons 2 and 3 do nothing", 0, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundRequest[SoundConfirm] = 0;
        SetInput({0, 0, c.old}, {0, 0, c.now});
        MenuInput(2, 2);
        EXPECT_EQ(MenuDecision, c.decision);
        // Cancelling is silent: a decision of -1 requests no confirm sound.
        EXPECT_EQ(SoundRequest[SoundConfirm], c.decision == 1 ? 1 : 0);
    }
}

TEST_F(FrontText, TitleCursorAnimatesEveryFourthFrameOnTheTitleOnly) {
    vplat::TDDDDSprReg& cursor = Sprites->GetSlot(100);
    cursor.FirstFrame = 0;
    cursor.LastFrame = 7;
    cursor.Frame = 0;
    cursor.PingPong = false;
    SetInput({}, {});
    GameState = StateTitle;
    // The loop runs on the shared frame counter itself, since MenuInput reads it to time the
    // animation.
    for (FrameCount = 0; FrameCount < 8; ++FrameCount) MenuInput(2, 2);
    EXPECT_EQ(cursor.Frame, 2);  // frames 0 and 4
    GameState = StateRanking;
    // Frame 8 is again a multiple of four, so the cursor would advance here if the screen were
    // still the title.
    FrameCount = 8;
    MenuInput(2, 0);
    EXPECT_EQ(cursor.Frame, 2);
}

}  // namespace
