// Volleys, the three weapons' shot paths, LOCK ON targeting and the bomb.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyMove01.h"
#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace {

// An enemy standing still at a top-left position.
int32_t PlaceEnemy(int32_t x, int32_t y) {
    // The slot is looked up first so the caller can be given its number. This counts on SpawnEnemy
    // taking the same first free slot, so nothing may claim an enemy slot between the two calls.
    const int32_t slot = FindFreeSlot(EnemySlots.first, EnemySlots.last);
    SpawnEnemy(1, x, y);
    SetSlotVelocity(slot, 0, 0);
    return slot;
}

}  // namespace

TEST(PlayShots, HoldingFireShootsAVolleyOnEveryFourthFrame) {
    NewGame();
    ReadyShip();
    JoyButton = 1;
    // Equal old and new button states mean fire is held rather than newly pressed.
    OldJoyButton = 1;
    // The global FrameCount is itself the loop counter, so PlayerProcess sees each frame number in
    // turn. Three volleys of three shots make the 9.
    for (FrameCount = 1; FrameCount <= 12; ++FrameCount) PlayerProcess();
    EXPECT_EQ(ShotsFired, 9);  // frames 4, 8 and 12
    EXPECT_EQ(UsedSlots(ShotSlots), 9);
    // The buttons are globals and would otherwise stay pressed after this test.
    JoyButton = OldJoyButton = 0;
}

// The limit is tested from both sides: 47 used slots still admit a whole volley and end at 50,
// while 48 and 49 admit none, not even a partial one.
TEST(PlayShots, NoVolleyWithFortyEightShotSlotsInUse) {
    struct Case { int32_t used; int32_t fired; };
    for (const Case c : {Case{48, 0}, Case{49, 0}, Case{47, 3}}) {
        NewGame();
        ReadyShip();
        // Setting InUse alone is enough to make a slot count as taken; no real shots are needed.
        for (int32_t s = 510; s < 510 + c.used; ++s) SlotRecords[s].InUse = 1;
        FireShots();
        EXPECT_EQ(ShotsFired, c.fired) << c.used;
        EXPECT_EQ(UsedSlots(ShotSlots), c.used + (c.fired ? 3 : 0)) << c.used;
    }
}

TEST(PlayShots, MainShotFliesStraightUpAndItsPictureCyclesWithTheVolleys) {
    NewGame();
    ReadyShip();
    std::vector<int32_t> shapes;
    for (int i = 0; i < 7; ++i) {
        // Emptying the 50 slots before each volley puts its main shot, the third one spawned, back
        // in slot 512, where the picture is read.
        FreeSlots(510, 50);
        FireShots();
        shapes.push_back(Reg(512).IShape);
    }
    // The picture runs back and forth between 167 and 170 instead of jumping back, so the pattern
    // repeats after six volleys. A new game begins at 168.
    EXPECT_EQ(shapes, (std::vector<int32_t>{168, 169, 170, 169, 168, 167, 168}));
    EXPECT_EQ(SlotRecords[512].Kind, 1);
    EXPECT_EQ(SlotRecords[512].Power, 20);
    EXPECT_EQ(Reg(512).X, Reg(ShipSlot).X + 16);
    const int32_t y = Reg(512).Y;
    ShotProcess();
    EXPECT_EQ(Reg(512).Y, y - 12);
}

TEST(PlayShots, RotateShotsLeaveOutwardThroughTheirOptions) {
    NewGame(0);
    ReadyShip();
    OptionAngle = 100;
    // A tick without movement places the options at the angle just set and does not turn them
    // further.
    MovePlayer(0, 0, 5);
    FireShots();
    EXPECT_EQ(SlotRecords[ShotSlots.first].Dir, 100);
    // A full turn is 1024 units, so the second option's shot leaves exactly opposite the first:
    // 100 + 512 = 612.
    EXPECT_EQ(SlotRecords[511].Dir, 612);
    EXPECT_EQ(SlotRecords[ShotSlots.first].Speed, 6000);
    EXPECT_EQ(Reg(ShotSlots.first).X, Reg(OptionSlot(0)).X + 8);
    EXPECT_EQ(Reg(511).Y, Reg(OptionSlot(1)).Y + 8);
    EXPECT_EQ(Reg(ShotSlots.first).IShape, 171);
    EXPECT_EQ(Reg(511).IShape, 181);
    // Direction 0 points right and 256 down, so a shot at 100 must gain distance to the right. The
    // ship stands still meanwhile, which makes the two offsets comparable.
    const int32_t dx0 = SlotCentreX(ShotSlots.first) - SlotCentreX(ShipSlot);
    for (int i = 0; i < 5; ++i) ShotProcess();
    // Moving away from the ship along the option's direction.
    EXPECT_GT(SlotCentreX(ShotSlots.first) - SlotCentreX(ShipSlot), dx0);
    EXPECT_EQ(SlotRecords[ShotSlots.first].Dir, 100);
}

TEST(PlayShots, CurveShotsFromAMovingShipBendAndCross) {
    NewGame(1);
    ReadyShip();
    // Each tick to the right adds 1 to the CURVE angle, giving 20. The shots then leave at 768 -
    // 20 and 768 + 20, where 768 is straight up, and turn by 20 / 4 = 5 per tick.
    for (int i = 0; i < 20; ++i) MovePlayer(1, 0, 5);
    ASSERT_EQ(OptionAngle, 20);
    FireShots();
    EXPECT_EQ(SlotRecords[ShotSlots.first].Dir, 748);  // right option's shot leaves up and to the left
    EXPECT_EQ(SlotRecords[511].Dir, 788);
    EXPECT_EQ(SlotRecords[ShotSlots.first].DirDelta, -5);
    EXPECT_EQ(SlotRecords[511].DirDelta, 5);
    // The right option's shot has to start on the right, or the crossing checked below would prove
    // nothing.
    ASSERT_GT(Reg(ShotSlots.first).X, Reg(511).X);
    for (int i = 0; i < 30; ++i) ShotProcess();
    EXPECT_LT(Reg(ShotSlots.first).X, Reg(511).X);  // crossed
    EXPECT_EQ(SlotRecords[ShotSlots.first].Speed, 3000 + 30 * 30);
}

TEST(PlayShots, CurveShotsFlyStraightUpFromAShipThatHasNotTurned) {
    NewGame(1);
    ReadyShip();
    FireShots();
    EXPECT_EQ(SlotRecords[ShotSlots.first].Dir, 768);
    EXPECT_EQ(SlotRecords[511].Dir, 768);
    EXPECT_EQ(SlotRecords[ShotSlots.first].DirDelta, 0);
}

TEST(PlayShots, LockOnShotsStartAtRestStraightUpWithoutATarget) {
    NewGame(2);
    ReadyShip();
    FireShots();
    EXPECT_EQ(LockTarget, -1);
    EXPECT_EQ(SlotRecords[ShotSlots.first].Speed, 0);
    EXPECT_EQ(SlotRecords[ShotSlots.first].Dir, 768);
    const int32_t x = Reg(ShotSlots.first).X, y = Reg(ShotSlots.first).Y;
    ShotProcess();
    EXPECT_EQ(Reg(ShotSlots.first).Y, y);  // still at rest in its first tick
    // A tick moves the shot by its speed before adding the gain of 500, so the first three ticks
    // move it by 0, 500 and 1000 thousandths of a pixel.
    ShotProcess();
    ShotProcess();
    EXPECT_EQ(SlotRecords[ShotSlots.first].FixY, y * 1000 - 500 - 1000);  // 0.5 then 1.0 pixels up
    EXPECT_EQ(Reg(ShotSlots.first).X, x);
}

TEST(PlayShots, LockOnTakesTheNearestEnemyHoldsItAndSwingsTheOptions) {
    NewGame(2);
    ReadyShip();
    const int32_t far = PlaceEnemy(200, 100);
    LockOnAim();
    EXPECT_EQ(LockTarget, far);
    const int32_t near = PlaceEnemy(200, 300);
    // The options swing gradually, so they get plenty of ticks to come to rest before their angle
    // is measured.
    for (int i = 0; i < 200; ++i) MovePlayer(0, 0, 5);
    EXPECT_EQ(LockTarget, far);  // held although another came nearer
    // Options flank the line from the ship to the target: angle near t - 256.
    const int32_t t = SlotAim(ShipSlot, far);
    // With the options at exactly t - 256 this gives t - 256 + 768 - t = 512, half a turn. The
    // bounds below allow 7 units either way, and centring on 512 keeps the wrap at 0 out of the
    // comparison.
    const int32_t diff = WrapDir(OptionAngle + 768 - t);
    EXPECT_GE(diff, 505);
    EXPECT_LE(diff, 519);
    const int32_t before = OptionAngle;
    MovePlayer(0, 0, 5);
    EXPECT_EQ(OptionAngle, before);  // settled
    FreeSlot(far);
    LockOnAim();
    EXPECT_EQ(LockTarget, near);  // the next nearest in the same call
    FireShots();
    EXPECT_EQ(SlotRecords[ShotSlots.first].Speed, 0);
    EXPECT_EQ(SlotRecords[ShotSlots.first].SpeedDelta, 500);
    EXPECT_EQ(SlotRecords[ShotSlots.first].Dir, WrapDir(SlotAim(ShotSlots.first, near)));
}

TEST(PlayShots, BombCostsGrowAndABombNeverLandsOnAThousand) {
    struct Case { int32_t stock, cost, rank, stockAfter, costAfter; };
    // Each bomb raises the cost by 300 + Trunc((10 + Rank) x 1.5). At rank 0 that is 315, so 300
    // becomes 615 and then 930; at rank 7 it is 325. In the first case 1300 - 300 would leave
    // 1000, so one more is taken.
    const Case cases[] = {
        {1300, 300, 0, 999, 615},    // 1000 would start hyper mode
        {950, 300, 0, 650, 615},
        {950, 615, 0, 335, 930},     // the second bomb of a game
        {2000, 300, 7, 1700, 625},   // Trunc(17 x 1.5) = 25
        {299, 300, 0, 299, 300},     // not enough: nothing happens
    };
    for (const Case& c : cases) {
        NewGame();
        ReadyShip();
        ItemStock = c.stock;
        BombCost = c.cost;
        Rank = c.rank;
        FireBomb();
        EXPECT_EQ(ItemStock, c.stockAfter) << c.stock << " " << c.cost;
        EXPECT_EQ(BombCost, c.costAfter) << c.stock << " " << c.cost;
        const bool fired = c.stock >= c.cost;
        // The unaffordable case runs after bombs that did go off, so its zeros also depend on
        // NewGame clearing the timer, the boost and the sound request.
        EXPECT_EQ(CancelTimer, fired ? 50 : 0);
        EXPECT_EQ(ScrollBoost, fired ? 20000 : 0);
        EXPECT_EQ(SoundRequest[SoundBomb], fired ? 1 : 0);
    }
}

TEST(PlayShots, BombReplacesAllShotsWithShardsThatLiveTwoHundredAndOneTicks) {
    NewGame();
    ReadyShip();
    for (int i = 0; i < 5; ++i) FireShots();
    SpawnHitSpark(100, 100);
    ASSERT_EQ(UsedSlots(ShotSlots), 15);
    FireBomb();
    EXPECT_EQ(UsedSlots(ShotSlots), 32);
    EXPECT_EQ(NextUsedSlot(EffectSlots.first, EffectSlots.last), -1);  // effects cleared
    for (int32_t s = 510; s <= 541; ++s) {
        EXPECT_EQ(SlotRecords[s].Kind, 3);
        EXPECT_EQ(SlotRecords[s].Power, 70);
        EXPECT_EQ(SlotRecords[s].Life, 200);
    }
    // Shards 0 and 16 turn in opposite directions at the same rate.
    EXPECT_EQ(SlotRecords[ShotSlots.first].DirDelta, -12);
    EXPECT_EQ(SlotRecords[526].DirDelta, 12);
    EXPECT_EQ(Reg(ShotSlots.first).X, SlotCentreX(ShipSlot) - 8 + 45);
    ShotProcess();
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(Reg(ShotSlots.first + i).Frame, i);  // staggered from frame 0
    // The first tick has already run above, so this loop ends with tick 200. A Life of 200 still
    // keeps the shards through that tick.
    for (int tick = 2; tick <= 200; ++tick) ShotProcess();
    EXPECT_EQ(UsedSlots(ShotSlots), 32);  // never removed off the field
    ShotProcess();
    EXPECT_EQ(UsedSlots(ShotSlots), 0);   // freed in the 201st tick
}

TEST(PlayShots, BombCancelsBulletsAndItemsForFiftyTicks) {
    NewGame();
    ReadyShip();
    FireBullet(1, 100, 100, 256, 1000, 0, 0);
    DropItems(200, 200, 1);
    FireBomb();
    PowerProcess();
    EXPECT_EQ(SlotRecords[BulletSlots.first].Kind, 0);
    EXPECT_EQ(SlotRecords[BulletSlots.last].Kind, 0);
    // The bomb sets the timer to 50 and the first PowerProcess has used one tick, so 49 more bring
    // it to 0.
    EXPECT_EQ(CancelTimer, 49);
    FireBullet(1, 100, 100, 256, 1000, 0, 0);
    for (int i = 0; i < 49; ++i) PowerProcess();
    EXPECT_EQ(SlotRecords[106].Kind, 0);
    EXPECT_EQ(CancelTimer, 0);
    FireBullet(1, 100, 100, 256, 1000, 0, 0);
    PowerProcess();
    // This bullet is looked for one slot past the cancelled second one, whose slot is not reused
    // here.
    EXPECT_EQ(SlotRecords[107].Kind, 1);  // the cancel is over
}

// The aim is taken right after the spawn, before the shot gets its own
// picture: a slot that last showed a 16 x 48 main shot aims from 24 pixels
// below its top, not 8.
TEST(PlayShots, LockOnAimsFromTheSlotsPreviousPicture) {
    NewGame(2);
    ReadyShip();
    const int32_t target = PlaceEnemy(300, 100);
    LockOnAim();
    ASSERT_EQ(LockTarget, target);
    Reg(ShotSlots.first).IShape = 167;  // left behind by an earlier main shot
    Reg(ShotSlots.first).Frame = 0;
    const int32_t x = Reg(OptionSlot(0)).X + 8, y = Reg(OptionSlot(0)).Y + 8;
    FireShots();
    // The expected aim is worked out by hand because FireShots has given the slot its own picture
    // by now, so measuring from the slot would use the wrong centre.
    const int32_t fromTallPicture =
        WrapDir(VectorDir(SlotCentreX(target) - (x + 8), SlotCentreY(target) - (y + 24)));
    const int32_t fromOwnPicture =
        WrapDir(VectorDir(SlotCentreX(target) - (x + 8), SlotCentreY(target) - (y + 8)));
    // If both origins gave the same direction, the check below could not tell which picture was
    // used.
    ASSERT_NE(fromTallPicture, fromOwnPicture);
    EXPECT_EQ(SlotRecords[ShotSlots.first].Dir, fromTallPicture);
    EXPECT_EQ(Reg(ShotSlots.first).IShape, 171);
}

// The CURVE turn is a quarter of the angle truncated toward zero, so a left
// turn of 7 bends by 1 per tick, not 2.
TEST(PlayShots, CurveTurnIsAQuarterOfTheAngleTruncatedTowardZero) {
    struct Case { int32_t ticksRight, angle, dir408, turn408; };
    // Negative ticks move left. Sixty ticks either way stop at the clamp of 52, giving 768 - 52 =
    // 716 and a turn of 52 / 4 = 13 against the movement.
    const Case cases[] = {{7, 7, 761, -1}, {-7, -7, 775, 1}, {-60, -52, 820, 13}, {60, 52, 716, -13}};
    for (const Case& c : cases) {
        NewGame(1);
        ReadyShip();
        const int32_t dx = c.ticksRight > 0 ? 1 : -1;
        for (int i = 0; i < std::abs(c.ticksRight); ++i) MovePlayer(dx, 0, 5);
        ASSERT_EQ(OptionAngle, c.angle);
        FireShots();
        EXPECT_EQ(SlotRecords[ShotSlots.first].Dir, c.dir408) << c.angle;
        EXPECT_EQ(SlotRecords[ShotSlots.first].DirDelta, c.turn408) << c.angle;
        // The left option's shot mirrors the right one, with the angle added instead of subtracted
        // and the opposite turn.
        EXPECT_EQ(SlotRecords[511].Dir, 768 + c.angle) << c.angle;
        EXPECT_EQ(SlotRecords[511].DirDelta, -c.turn408) << c.angle;
        EXPECT_EQ(SlotRecords[511].SpeedDelta, 30);
    }
}
