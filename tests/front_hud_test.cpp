// The play HUD and the game-over sequence with its ranking entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace {

// The HUD's text at (x, y).
std::string TextAt(int x, int y) { return TextAt(x, y, HudTextSlots); }

// Each test starts in play with the default ranking, frame count 1 and no button down now or in
// the previous poll, so a later JoyButton of 1 counts as a new press unless OldJoyButton is raised
// too.
class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayWorld();
        FillDefaultRanking();
        GameState = StatePlay;
        FrameCount = 1;
        JoyButton = OldJoyButton = 0;
    }
    KeptSharedState kept_;
};

TEST_F(Hud, LabelsAndNumbersOfANewGame) {
    Rank = 12;
    Score = 345;
    HudProcess();
    struct Line {
        int y;
        const char* text;
    };
    // Rank and score are set above; the other values come from the world that SetUp leaves. The
    // line at y 144 is left to the bomb test, because its text depends on stock, cost and frame.
    const Line lines[] = {
        {64, "RANK"},   {80, "12"},    {128, "BOMB"},        {192, "SCORE"}, {208, "345"},
        {256, "VANTOR"}, {272, "950"}, {320, "GUAGE 0%"}, {384, "LIFE"},  {400, "100%"},
    };
    for (const Line& l : lines) EXPECT_EQ(TextAt(480, l.y), l.text) << "y " << l.y;
    for (int slot = 0; slot <= 87; ++slot) {
        const vplat::TDDDDSprReg& g = Sprites->GetSlot(slot);
        EXPECT_FALSE(g.Visible && g.Y == 336) << "the gauge bar's row, slot " << slot;
    }
}

TEST_F(Hud, BombLineShowsThreeDecimalsOrABlinkingOk) {
    struct Case {
        int32_t stock, cost, frame;
        const char* text;
    };
    // Below the cost the line is stock * 100 / cost, rounded to three decimals: 299 of 300 gives
    // 99.667%. From the cost upwards it blinks: frames 32 and 63 show OK, 31 and 64 a single blank
    // glyph, so the switch falls on multiples of 32.
    const Case cases[] = {
        {100, 300, 1, "33.333%"},
        {0, 300, 1, "0.000%"},
        {15, 300, 1, "5.000%"},
        {299, 300, 1, "99.667%"},
        {2, 640, 1, "0.313%"},  // 0.3125: a tie goes away from zero
        {300, 300, 32, "OK"},
        {950, 300, 32, "OK"},
        {950, 300, 63, "OK"},
        {950, 300, 64, " "},
        {950, 300, 31, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stock) + "/" + std::to_string(c.cost) + " frame " +
                     std::to_string(c.frame));
        ItemStock = c.stock;
        BombCost = c.cost;
        FrameCount = c.frame;
        HudProcess();
        EXPECT_EQ(TextAt(480, 144), c.text);
    }
}

TEST_F(Hud, GaugeAndLifePercentagesTruncate) {
    struct Case {
        int32_t gauge, barrier, life;
        const char* gaugeLine;
        const char* lifeLine;
    };
    // The gauge counts against 10000 and the barrier timer against 1000. Gauge 0 with barrier 999
    // reads 99%, and 5000 with 1000 reads 100%, not 50% or a sum of 150%. Life 1 of 10000
    // truncates to 0% although some is left.
    const Case cases[] = {
        {9999, 0, 10000, "GUAGE 99%", "100%"},
        {9999, 999, 2999, "GUAGE 99%", "29%"},
        {0, 999, 0, "GUAGE 99%", "0%"},
        {10000, 0, 1, "GUAGE 100%", "0%"},
        {5000, 1000, 9999, "GUAGE 100%", "99%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gaugeLine);
        Gauge = c.gauge;
        BarrierTimer = c.barrier;
        PlayerLife = c.life;
        HudProcess();
        EXPECT_EQ(TextAt(480, 320), c.gaugeLine);
        EXPECT_EQ(TextAt(480, 400), c.lifeLine);
    }
}

TEST_F(Hud, GameOverEntersTheRankingAtFrameFiftyAndShowsFromFiftyOne) {
    PlayerAlive = false;
    Score = 10001;
    Weapon = 1;
    Rank = 4;
    // A stage takes 30 table entries: ten scores, ten weapons, ten ranks. Stage index 2 therefore
    // starts at 60, with its weapons at 70 and its ranks at 80.
    StartStage = 2;
    for (int frame = 1; frame <= 49; ++frame) HudProcess();
    EXPECT_EQ(RankingTable[60], 10000) << "no entry before frame 50";

    JoyButton = 1;  // a press during frames 1..50 does nothing
    HudProcess();
    EXPECT_EQ(GameOverTimer, 50);
    EXPECT_EQ(RankInPlace, 1);
    EXPECT_EQ(RankingTable[60], 10001);
    EXPECT_EQ(RankingTable[70], 1);
    EXPECT_EQ(RankingTable[80], 4);
    // The entry is made one frame before the text appears, so frame 50 has changed the table but
    // drawn nothing yet.
    EXPECT_EQ(TextAt(168, 192), "");
    EXPECT_EQ(GameState, StatePlay);

    OldJoyButton = 1;
    HudProcess();  // frame 51, button 0 still held from before
    EXPECT_EQ(TextAt(168, 192), "GAME OVER");
    EXPECT_EQ(TextAt(120, 240), "RANK IN! AT 1st");
    EXPECT_EQ(GameState, StatePlay) << "a held button does not leave";

    // Letting go is not a press either. Leaving needs a frame with the button down after one with
    // it up, which the next two steps set up.
    JoyButton = 0;
    OldJoyButton = 1;
    HudProcess();
    EXPECT_EQ(GameState, StatePlay);
    OldJoyButton = 0;
    JoyButton = 1;
    HudProcess();
    EXPECT_EQ(GameState, StateTitle);
    // The old best score has moved down one place. A second entry in frames 51 to 53 would have
    // put another 10001 here.
    EXPECT_EQ(RankingTable[61], 10000) << "one entry per game";
}

TEST_F(Hud, RankInLineForEachPlace) {
    struct Case {
        int32_t score;
        const char* line;
    };
    // The default scores run from 10000 down to 1000 in steps of 1000, so 9500 lands between first
    // and second. A score of 0 gets no place and draws one blank glyph instead of a line.
    const Case cases[] = {
        {0, " "},
        {9500, "RANK IN! AT 2nd"},
        {8500, "RANK IN! AT 3rd"},
        {7500, "RANK IN! AT 4th"},
        {1500, "RANK IN! AT 10th"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Without a fresh table the entry of the previous case would shift the places: a 9500 left
        // behind would push 8500 from 3rd to 4th.
        FillDefaultRanking();
        // This must come before PlayerAlive is cleared, since it brings the player back to life.
        ResetGame();
        StartStage = 0;
        PlayerAlive = false;
        Score = c.score;
        for (int frame = 1; frame <= 51; ++frame) HudProcess();
        EXPECT_EQ(TextAt(120, 240), c.line);
    }
}

TEST_F(Hud, UnusedTextSlotsAreHiddenAndTheGaugeBarIsLeftAlone) {
    PlayerAlive = false;
    for (int frame = 1; frame <= 51; ++frame) HudProcess();
    // These two slots lie just past the HUD's text. Showing them by hand reveals a clean-up of old
    // text that reaches too far.
    Sprites->GetSlot(90).Show();
    Sprites->GetSlot(91).Show();
    ResetGame();  // alive again: the game-over lines go
    HudProcess();
    EXPECT_EQ(TextAt(480, 192), "SCORE");
    EXPECT_EQ(TextAt(168, 192), "");
    EXPECT_EQ(TextAt(120, 240), "");
    EXPECT_TRUE(Sprites->GetSlot(90).Visible);
    EXPECT_TRUE(Sprites->GetSlot(91).Visible);
}

}  // namespace
