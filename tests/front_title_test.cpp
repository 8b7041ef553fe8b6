// The title screen: its 45 glyphs, the stage chooser, the menu cursor, the
// credit line and the three ways out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprprocess.h"
#include "template.h"

namespace {

// The visible glyphs of slots first..last whose top edge is at y, as text
// ordered by slot; each must follow the previous one 16 pixels to the right.
std::string Row(int first, int last, int y, int* startX = nullptr) {
    // Slots on other lines are skipped, so one wide slot range can serve for any row. A gap
    // between glyphs fails the test but the scan goes on, and startX stays untouched when the row
    // is empty.
    std::string text;
    int nextX = 0;
    for (int s = first; s <= last; ++s) {
        const vplat::TDDDDSprReg& g = Sprites->GetSlot(s);
        if (!g.Visible || g.Y != y) continue;
        if (text.empty()) {
            if (startX) *startX = g.X;
        } else {
            EXPECT_EQ(g.X, nextX) << "slot " << s;
        }
        nextX = g.X + 16;
        // This undoes the drawing rule, where the picture is the character code less 32. Adding
        // Frame makes a glyph left on a wrong animation frame read as a different character.
        text += static_cast<char>(g.IShape + g.Frame + 32);
    }
    return text;
}

// The title is set up once per test, then driven through Frame, which feeds the pad, runs the
// screen and advances the count.
class Title : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayWorld();
        GameState = OldGameState = StateTitle;
        StartStage = 0;
        InitTitle();
        SetupTitle();
        // Two neutral polls are needed: the first still moves the old pad state into the previous
        // one, the second clears that too.
        Press(0, 0, 0);
        Press(0, 0, 0);
    }
    // One frame with this pad state after the previous one.
    void Press(int32_t x, int32_t y, int32_t buttons) {
        OldJoyX = JoyX;
        OldJoyY = JoyY;
        OldJoyButton = JoyButton;
        JoyX = x;
        JoyY = y;
        JoyButton = buttons;
    }
    void Frame(int32_t x = 0, int32_t y = 0, int32_t buttons = 0) {
        Press(x, y, buttons);
        TitleProcess();
        // The count goes up after the screen has run, so a FrameCount set by a test is the one its
        // next frame sees.
        ++FrameCount;
    }
    KeptSharedState kept_;
};

TEST_F(Title, FortyFiveGlyphsAtTheirPlaces) {
    FrameCount = 1;  // not a multiple of 15: the scroll stays
    CreditScroll = 1;
    Frame();
    struct Line {
        int y;
        const char* text;
        int x;
    };
    char credit[17];
    // With the scroll at 1 the window starts at the first character, so the expected line is the
    // first 16. The copy brings no terminator, hence the next line.
    std::memcpy(credit, CreditText, 16);
    credit[16] = '\0';
    const Line lines[] = {
        {252, "<STAGE:1>", 256}, {300, "GAMESTART", 256}, {320, "RANKING", 272},
        {340, "EXIT", 296},      {448, credit, 200},
    };
    int used = 0;
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        int x = -1;
        EXPECT_EQ(Row(0, 89, l.y, &x), l.text);
        EXPECT_EQ(x, l.x);
        used += static_cast<int>(std::strlen(l.text));
    }
    // 9 + 9 + 7 + 4 + 16 glyphs; together with the slot checks below this rules out stray text on
    // any other line.
    EXPECT_EQ(used, 45);
    for (int s = 0; s < 45; ++s) EXPECT_TRUE(Sprites->GetSlot(s).Visible) << s;
    for (int s = 45; s <= 89; ++s) EXPECT_FALSE(Sprites->GetSlot(s).Visible) << s;
    EXPECT_EQ(Sprites->GetSlot(100).X, 240);
    EXPECT_EQ(Sprites->GetSlot(100).Y, 300);
    EXPECT_TRUE(Sprites->GetSlot(101).Visible);
    EXPECT_EQ(Sprites->GetSlot(101).IShape, 149);
}

TEST_F(Title, CreditTextIsOurOwnFortyFourCharacters) {
    ASSERT_EQ(std::strlen(CreditText), 44u);
    // The closing space keeps the end of the text apart from its start when the window wraps
    // round.
    EXPECT_EQ(CreditText[43], ' ');
    for (const char* c = CreditText; *c; ++c) EXPECT_TRUE(*c >= 32 && *c <= 126);
    EXPECT_NE(std::string(CreditText).find("VANTOREL"), std::string::npos);
}

TEST_F(Title, CreditWindowAndItsScroll) {
    const std::string text = CreditText;
    struct Case {
        int32_t scroll;
        std::string window;
    };
    // Scroll 0 starts at index -1, which wraps to 43, the closing space, and scroll 44 reaches the
    // same place. Scroll 30 starts at 29, takes the last 15 characters and then wraps to the first
    // one.
    const Case cases[] = {
        {0, std::string(" ").append(text, 0, 15)},
        {1, text.substr(0, 16)},
        {44, std::string(" ").append(text, 0, 15)},
        {30, text.substr(29, 15) + text.substr(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        CreditScroll = c.scroll;
        // 7 is not a multiple of 15, so the scroll must come out as it went in.
        FrameCount = 7;
        Frame();
        EXPECT_EQ(Row(0, 89, 448), c.window);
        EXPECT_EQ(CreditScroll, c.scroll);
    }
    // Every 15th frame moves it one character on, after it is drawn.
    CreditScroll = 0;
    FrameCount = 30;
    Frame();
    EXPECT_EQ(Row(0, 89, 448), std::string(" ").append(text, 0, 15));
    EXPECT_EQ(CreditScroll, 1);
}

TEST_F(Title, StageChooserAndMenuCursorWrap) {
    FrameCount = 1;
    Frame(1, 0, 0);
    EXPECT_EQ(Row(0, 89, 252), "<STAGE:2>");
    Frame(0, 0, 0);
    Frame(1, 0, 0);
    Frame(0, 0, 0);
    Frame(1, 0, 0);  // wraps to stage 1
    EXPECT_EQ(Row(0, 89, 252), "<STAGE:1>");
    // No neutral frame is needed before this one: turning straight from right to left is a new
    // direction.
    Frame(-1, 0, 0);
    EXPECT_EQ(Row(0, 89, 252), "<STAGE:3>");
    EXPECT_EQ(StartStage, 0) << "only a decision stores the stage";

    // Menu items are 20 pixels apart from y 300. Starting at the first, three pushes down go to
    // 320, 340 and round to 300; one push up wraps back to 340.
    const int cursorY[] = {320, 340, 300, 340};
    const int32_t pushes[] = {1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
        Frame(0, 0, 0);
        Frame(0, pushes[i], 0);
        EXPECT_EQ(Sprites->GetSlot(100).Y, cursorY[i]) << i;
    }
    EXPECT_EQ(Sprites->GetSlot(100).X, 240);
}

TEST_F(Title, DecisionsLeaveWithTheStageStored) {
    struct Case {
        int32_t item;
        int32_t state;
    };
    const Case cases[] = {{0, StateWeaponSelect}, {1, StateRanking}, {2, StateQuit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        GameState = StateTitle;
        // Column 2 is stage 3, which the decision must store before it clears the cursor for the
        // next screen.
        MenuCursorX = 2;
        MenuCursorY = c.item;
        // The previous case ended with the button down; this frame releases it so that the next
        // press is new.
        Frame(0, 0, 0);
        Frame(0, 0, 1);
        EXPECT_EQ(GameState, c.state);
        EXPECT_EQ(StartStage, 2);
        EXPECT_EQ(MenuCursorX, 0);
        EXPECT_EQ(MenuCursorY, 0);
    }
}

TEST_F(Title, HeldButtonOrButtonOneDoesNothing) {
    Frame(0, 0, 1);  // pressed ...
    // The press above has left the title and cleared the cursor. Both are put back by hand so that
    // a second decision would show.
    GameState = StateTitle;
    MenuCursorX = 1;
    Frame(0, 0, 1);  // ... and held: no new press
    EXPECT_EQ(GameState, StateTitle);
    Frame(0, 0, 0);
    // Button 1 yields a decision of -1, which the title ignores.
    Frame(0, 0, 2);
    EXPECT_EQ(GameState, StateTitle);
    // A decision would have reset this to 0, so the 1 shows that neither frame took one.
    EXPECT_EQ(MenuCursorX, 1);
}

}  // namespace
