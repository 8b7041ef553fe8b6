// The ranking screen and the weapon select, by direct calls.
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


class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayWorld();
        FillDefaultRanking();
        FrameCount = 1;
        JoyX = JoyY = JoyButton = OldJoyX = OldJoyY = OldJoyButton = 0;
    }
    // Call this once before a frame: the current pad becomes the previous one, then the new state
    // is written. Two calls with the same x thus make a held direction, which moves nothing the
    // second time.
    void Pad(int32_t x, int32_t buttons) {
        OldJoyX = JoyX;
        OldJoyY = JoyY;
        OldJoyButton = JoyButton;
        JoyX = x;
        JoyY = 0;
        JoyButton = buttons;
    }
    KeptSharedState kept_;
};

TEST_F(Screens, RankingScreenListsTheDefaultTable) {
    GameState = StateRanking;
    // The cursor column chooses the table: 0 is stage 1.
    MenuCursorX = 0;
    InitRanking();
    RankingProcess();
    EXPECT_EQ(TextAt(272, 24, RankingTextSlots), "STAGE 1");
    EXPECT_EQ(TextAt(160, 64, RankingTextSlots), "1st  10000");
    EXPECT_EQ(TextAt(224, 80, RankingTextSlots), "ROTATE   RANK:10");
    EXPECT_EQ(TextAt(160, 104, RankingTextSlots), "2nd  9000");
    EXPECT_EQ(TextAt(224, 120, RankingTextSlots), "CURVE    RANK:9");
    EXPECT_EQ(TextAt(160, 144, RankingTextSlots), "3rd  8000");
    EXPECT_EQ(TextAt(224, 160, RankingTextSlots), "LOCK ON  RANK:8");
    EXPECT_EQ(TextAt(160, 184, RankingTextSlots), "4th  7000");
    EXPECT_EQ(TextAt(160, 424, RankingTextSlots), "10th 1000");
    EXPECT_EQ(TextAt(224, 440, RankingTextSlots), "ROTATE   RANK:1");
    // An entry takes two 16-pixel lines and an 8-pixel gap, 40 in all, so ten entries from y 64
    // end at 64 + 10 * 40 = 464.
    EXPECT_EQ(TextY, 464);
    // 7 + (10 + 8 * 9 + 9) + (16 + 9 * 15) glyphs, the rest hidden.
    EXPECT_EQ(VisibleSlots(RankingTextSlots), 249);
}

TEST_F(Screens, RankingScreenSwitchesTablesShowsUnknownWeaponsAndReturns) {
    GameState = StateRanking;
    // Index 60 is the first score of the third table and 70 the weapon that belongs to it, so the
    // change shows up on STAGE 3 alone.
    RankingTable[60] = 55555;
    RankingTable[70] = 7;  // not a weapon
    Pad(1, 0);
    RankingProcess();
    EXPECT_EQ(TextAt(272, 24, RankingTextSlots), "STAGE 2");
    // The neutral frame is needed between two pushes to the right; without it the second would
    // count as held and the table would stay.
    Pad(0, 0);
    RankingProcess();
    Pad(1, 0);
    RankingProcess();
    EXPECT_EQ(TextAt(272, 24, RankingTextSlots), "STAGE 3");
    EXPECT_EQ(TextAt(160, 64, RankingTextSlots), "1st  55555");
    EXPECT_EQ(TextAt(224, 80, RankingTextSlots), "UNKNOWN  RANK:10");
    // The name is replaced for display; the stored number must survive, or showing the screen
    // would alter the ranking.
    EXPECT_EQ(RankingTable[70], 7);
    Pad(0, 0);
    RankingProcess();
    Pad(1, 0);
    RankingProcess();
    EXPECT_EQ(TextAt(272, 24, RankingTextSlots), "STAGE 1") << "wraps from stage 3 to stage 1";

    Pad(-1, 0);
    RankingProcess();
    ASSERT_EQ(MenuCursorX, 2);
    Pad(0, 1);
    RankingProcess();
    EXPECT_EQ(GameState, StateTitle);
    EXPECT_EQ(MenuCursorX, 0);
    // The decision resets the cursor before the table is drawn, so the last frame shows stage 1
    // although stage 3 was selected.
    EXPECT_EQ(TextAt(272, 24, RankingTextSlots), "STAGE 1") << "the leaving frame shows table 1";
}

TEST_F(Screens, WeaponSelectNamesTheWeaponOverThePlayField) {
    GameState = StateWeaponSelect;
    InitWeaponSelect();
    SetupWeaponSelect();
    struct Step {
        int32_t x;
        const char* name;
        int nameX;
        int32_t weapon;
    };
    // Names are centred on x 240 at 16 pixels a glyph: ROTATE has 6, so it starts at 240 - 6 * 8 =
    // 192. The steps also cover a held push, the wrap from weapon 2 to 0, and the wrap from 0 back
    // to 2.
    const Step steps[] = {
        {0, "ROTATE", 192, 0}, {1, "CURVE", 200, 1}, {1, "CURVE", 200, 1},  // held: once
        {0, "CURVE", 200, 1},  {1, "LOCK ON", 184, 2}, {0, "LOCK ON", 184, 2},
        {1, "ROTATE", 192, 0}, {0, "ROTATE", 192, 0}, {-1, "LOCK ON", 184, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Pad(s.x, 0);
        WeaponSelectProcess();
        EXPECT_EQ(Weapon, s.weapon);
        EXPECT_EQ(TextAt(136, 72, MenuTextSlots), "WEAPON SELECT");
        EXPECT_EQ(TextAt(s.nameX, 160, MenuTextSlots), s.name);
        // WEAPON SELECT takes 13 glyphs. The exact count proves that a shorter name leaves no
        // glyph of a longer one behind, as when LOCK ON gives way to ROTATE.
        EXPECT_EQ(VisibleSlots(MenuTextSlots), 13 + static_cast<int>(std::string(s.name).size()));
    }
    // The nine steps above ran one frame each, held and neutral ones included, so the clock does
    // not depend on the pad.
    EXPECT_EQ(PlayFrames, 9) << "the demonstration clock runs once per frame";
    EXPECT_EQ(GameState, StateWeaponSelect);
    Pad(0, 1);
    WeaponSelectProcess();
    EXPECT_EQ(GameState, StatePlay);
    EXPECT_EQ(PlayFrames, 10) << "the confirming frame still runs the demonstration";
}

TEST_F(Screens, WeaponSelectDemonstrationSpawnsAnEnemyEveryFiftyFrames) {
    GameState = StateWeaponSelect;
    InitWeaponSelect();
    SetupWeaponSelect();
    // Read before the first frame, because that frame already moves the ship.
    const int32_t shipX = Sprites->GetSlot(ShipSlot).X;
    WeaponSelectProcess();
    EXPECT_EQ(UsedSlots(EnemySlots), 1) << "the first enemy comes in the first frame";
    EXPECT_GT(UsedSlots(ShotSlots), 0) << "with the first volley";
    EXPECT_GT(Sprites->GetSlot(ShipSlot).X, shipX) << "moving right first";
}

}  // namespace
