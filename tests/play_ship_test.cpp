// The ship and its options: movement, clamping, knock-back, the weapon
// angle, banking, the shield and the hyper-mode afterimages.
#include <gtest/gtest.h>

#include <vector>

#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace {

int32_t CentreDistanceSquared(int32_t a, int32_t b) {
    const int32_t dx = SlotCentreX(a) - SlotCentreX(b), dy = SlotCentreY(a) - SlotCentreY(b);
    return dx * dx + dy * dy;
}

}  // namespace

TEST(PlayShip, BankingFollowsSidewaysMovementAndLevelsOut) {
    NewGame();
    std::vector<int32_t> right, release, left;
    for (int i = 0; i < 10; ++i) { MovePlayer(1, 0, 5); right.push_back(Reg(ShipSlot).IShape); }
    for (int i = 0; i < 10; ++i) { MovePlayer(0, 0, 5); release.push_back(Reg(ShipSlot).IShape); }
    for (int i = 0; i < 10; ++i) { MovePlayer(-1, 0, 5); left.push_back(Reg(ShipSlot).IShape); }
    EXPECT_EQ(right, (std::vector<int32_t>{153, 153, 154, 154, 154, 155, 155, 155, 156, 156}));
    EXPECT_EQ(release, (std::vector<int32_t>{155, 155, 155, 154, 154, 154, 153, 153, 153, 153}));
    EXPECT_EQ(left, (std::vector<int32_t>{153, 153, 152, 152, 152, 151, 151, 151, 150, 150}));
    EXPECT_EQ(PlayerBank, -9);
}

TEST(PlayShip, MovesFivePixelsPerAxisOrTwoWhenSlowAndStaysInsideItsBounds) {
    NewGame();
    MovePlayer(1, -1, 5);
    EXPECT_EQ(Reg(ShipSlot).X, 221);
    EXPECT_EQ(Reg(ShipSlot).Y, 415);
    MovePlayer(-1, 1, 2);
    EXPECT_EQ(Reg(ShipSlot).X, 219);
    EXPECT_EQ(Reg(ShipSlot).Y, 417);
    for (int i = 0; i < 200; ++i) MovePlayer(-1, -1, 5);
    EXPECT_EQ(Reg(ShipSlot).X, -20);
    EXPECT_EQ(Reg(ShipSlot).Y, -20);
    for (int i = 0; i < 200; ++i) MovePlayer(1, 1, 5);
    EXPECT_EQ(Reg(ShipSlot).X, 452);
    EXPECT_EQ(Reg(ShipSlot).Y, 452);
}

TEST(PlayShip, KnockBackFadesByTwelvePercentPerTick) {
    NewGame();
    PlaceSlot(ShipSlot, 100, 200);
    SlotRecords[ShipSlot].VelX = 10000;
    MovePlayer(0, 0, 5);
    EXPECT_EQ(Reg(ShipSlot).X, 110);
    EXPECT_EQ(SlotRecords[ShipSlot].VelX, 8800);
    for (int i = 0; i < 100; ++i) MovePlayer(0, 0, 5);
    EXPECT_EQ(SlotRecords[ShipSlot].VelX, 0);
    // 10 + 8 + 7 + 6 + 5 + 5 + 4 + 4 + 3 + 3 + 2 + 2 + 2 + 1 + 1 + 1 + 1 + 1:
    // each tick moves by the truncated thousandths.
    EXPECT_EQ(Reg(ShipSlot).X - 100, 66);
    EXPECT_EQ(Reg(ShipSlot).Y, 200);
}

TEST(PlayShip, RotateOptionsTurnWithSidewaysMovementAndShowLastTicksAngle) {
    NewGame(0);
    MovePlayer(1, 0, 5);
    EXPECT_EQ(OptionAngle, 10);
    // Placed before the turn: still at angle 0, right and left of the ship.
    EXPECT_EQ(Reg(OptionSlot(0)).X, Reg(ShipSlot).X + 48 + 8);
    EXPECT_EQ(Reg(OptionSlot(1)).X, Reg(ShipSlot).X - 48 + 8);
    EXPECT_EQ(Reg(OptionSlot(0)).Y, Reg(ShipSlot).Y + 8);
    MovePlayer(1, 0, 5);
    EXPECT_EQ(Reg(OptionSlot(0)).Y, Reg(ShipSlot).Y + SinMul(10, 48) + 8);
    EXPECT_GT(Reg(OptionSlot(0)).Y, Reg(ShipSlot).Y + 8);  // clockwise on screen when moving right
    MovePlayer(0, 1, 5);
    EXPECT_EQ(OptionAngle, 20);  // vertical movement does not turn them
    for (int i = 0; i < 3; ++i) MovePlayer(-1, 0, 5);
    EXPECT_EQ(OptionAngle, 1014);  // wraps below 0
    const int32_t d408 = CentreDistanceSquared(OptionSlot(0), ShipSlot), d409 = CentreDistanceSquared(OptionSlot(1), ShipSlot);
    EXPECT_NEAR(d408, 48 * 48, 200);
    EXPECT_NEAR(d409, 48 * 48, 200);
}

TEST(PlayShip, CurveOptionsStayLevelWhileTheAngleIsClamped) {
    NewGame(1);
    for (int i = 0; i < 60; ++i) MovePlayer(1, 0, 5);
    EXPECT_EQ(OptionAngle, 52);
    EXPECT_EQ(Reg(OptionSlot(0)).X, Reg(ShipSlot).X + 56);
    EXPECT_EQ(Reg(OptionSlot(1)).X, Reg(ShipSlot).X - 40);
    EXPECT_EQ(Reg(OptionSlot(0)).Y, Reg(ShipSlot).Y + 8);
    MovePlayer(0, 0, 5);
    EXPECT_EQ(OptionAngle, 52);  // kept while the ship stops
    for (int i = 0; i < 120; ++i) MovePlayer(-1, 0, 5);
    EXPECT_EQ(OptionAngle, -52);
}

TEST(PlayShip, ShieldCountsDownBlinksAndWearsThroughItsPictures) {
    NewGame();
    ASSERT_EQ(InvulnTimer, 250);
    std::vector<bool> shown;
    std::vector<int32_t> shapes;
    for (int i = 0; i < 250; ++i) {
        ShieldProcess();
        shown.push_back(Reg(ShieldSlot).Visible);
        shapes.push_back(Reg(ShieldSlot).IShape);
    }
    EXPECT_EQ(InvulnTimer, 0);
    EXPECT_EQ(shapes.front(), 157);
    EXPECT_EQ(shapes[249 - 49], 161);  // index i shows InvulnTimer 249 - i
    EXPECT_EQ(shapes[249 - 50], 161);
    EXPECT_EQ(shapes[249 - 51], 160);
    EXPECT_FALSE(shown.back());
    // Timers 249 and 248 off, 247 and 246 on, 245 and 244 off.
    EXPECT_EQ((std::vector<bool>(shown.begin(), shown.begin() + 6)),
              (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_EQ(Reg(ShieldSlot).X, Reg(ShipSlot).X);
    ShieldProcess();  // at 0 nothing more happens
    EXPECT_EQ(InvulnTimer, 0);
}

TEST(PlayShip, InvulnerabilityAfterAHitIsCappedAt249) {
    NewGame();
    InvulnTimer = 0;
    AddInvuln(250);
    EXPECT_EQ(InvulnTimer, 249);
    InvulnTimer = 10;
    AddInvuln(100);
    EXPECT_EQ(InvulnTimer, 110);
}

TEST(PlayShip, AfterimagesAppearOnOddFramesAndShowOnTheirThirdSixthAndNinthTick) {
    NewGame();
    HyperMode = true;
    FrameCount = 11;  // odd: (11 / 2) mod 5 = 0, slot 415
    SpawnAfterimage();
    ASSERT_TRUE(SlotRecords[AfterimageSlots.first].InUse);
    EXPECT_EQ(Reg(AfterimageSlots.first).IShape, Reg(ShipSlot).IShape);
    FrameCount = 12;
    SpawnAfterimage();
    EXPECT_FALSE(SlotRecords[416].InUse);
    std::vector<bool> visible;
    for (int tick = 1; tick <= 10; ++tick) {
        AfterimageProcess();
        visible.push_back(SlotRecords[AfterimageSlots.first].InUse && Reg(AfterimageSlots.first).Visible);
        if (tick < 10) {
            EXPECT_TRUE(SlotRecords[AfterimageSlots.first].InUse) << tick;
        }
    }
    EXPECT_FALSE(SlotRecords[AfterimageSlots.first].InUse);
    EXPECT_EQ(visible, (std::vector<bool>{false, false, true, false, false, true, false, false, true, false}));
}

TEST(PlayShip, ADestroyedShipIsNotSteppedAndItsButtonsDoNothing) {
    NewGame();
    PlayerLife = 0;
    JoyButton = 3;
    OldJoyButton = 0;
    JoyX = 1;
    FrameCount = 0;
    const int32_t x = Reg(ShipSlot).X;
    PlayerProcess();
    EXPECT_FALSE(PlayerAlive);
    EXPECT_EQ(Reg(ShipSlot).X, x);
    EXPECT_EQ(ShotsFired, 0);
    EXPECT_EQ(ItemStock, 950);
    JoyButton = 0;
    JoyX = 0;
}

// The bomb goes off where the ship stood before this tick's move, while the
// volley of the same tick leaves from where the move put it.
TEST(PlayShip, BombBeforeTheMoveAndVolleyAfterIt) {
    NewGame();
    ItemStock = 400;
    JoyX = 1;
    JoyY = 0;
    JoyButton = 1 | 2;  // fire held, bomb newly pressed
    OldJoyButton = 1;
    FrameCount = 8;
    PlayerProcess();
    EXPECT_EQ(Reg(ShipSlot).X, 221);
    // Shard 16 (d = 0) sits 45 pixels right of the old ship centre, 8 left of it
    // for its own size.
    EXPECT_EQ(SlotRecords[510 + 16].Kind, 3);
    EXPECT_EQ(Reg(ShotSlots.first + 16).X, 240 - 8 + 45);
    EXPECT_EQ(SlotRecords[542].Kind, 2);  // the first free slots after the 32 shards
    EXPECT_EQ(SlotRecords[544].Kind, 1);
    EXPECT_EQ(Reg(544).X, 221 + 16);  // main shot above the moved ship
    JoyX = 0;
    JoyButton = OldJoyButton = 0;
}
