// Slot records and the routines every object uses: spawning, fixed-point
// motion, culling, life, searches and the three hit tests.
#include <gtest/gtest.h>

#include <vector>

#include "game_fixture.h"
#include "sprsystem.h"
#include "template.h"

namespace {

// Each test starts from a freshly reset world, spawns what it needs through Live and then calls
// one routine, so slot numbers can be reused between tests. Positions are in pixels from the
// shape's top-left corner, while the records hold thousandths of a pixel.
class SlotRoutines : public ::testing::Test {
protected:
    void SetUp() override { ResetPlayWorld(); }
    // A live slot showing `shape` at (x, y) with the given hit size.
    void Live(int slot, int shape, int x, int y, int percent = 100) {
        // The spawn sets HitPercent back to 100 and keeps the old shape, so both have to be
        // written after it.
        SpawnSlot(slot, x, y);
        Sprites->GetSlot(slot).IShape = shape;
        SlotRecords[slot].HitPercent = percent;
    }
};

constexpr int Glyph16 = 0;    // a 16 x 16 font shape
constexpr int Item32 = 191;   // a 32 x 32 item
// 48 x 48, so its centre lies 24 from the corner: at (200, 200) it is (224, 224).
constexpr int Ship48 = 153;

// A spawn restarts the motion and the life of whatever the slot held, and
// leaves the kind, power, flag and picture to the caller.
TEST_F(SlotRoutines, SpawnRestartsMotionAndLifeAndKeepsWhatTheCallerSets) {
    // Sevens in all eighteen fields make any field the spawn leaves alone show up as a 7 in the
    // comparison below.
    SlotRecords[200] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    Sprites->GetSlot(200).IShape = 191;
    Sprites->GetSlot(200).Frame = 5;
    Sprites->GetSlot(200).Hide();
    SpawnSlot(200, 100, 50);
    const SlotRecord& r = SlotRecords[200];
    // InUse, Kind, Power, Age, FixX, FixY, VelX, VelY, AccX, AccY, Speed,
    // Dir, SpeedDelta, DirDelta, Flag, Life, HitPercent, CullOffscreen.
    const int32_t want[] = {1, 7, 7, 0, 100000, 50000, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 100, 1};
    const int32_t got[] = {r.InUse, r.Kind, r.Power, r.Age, r.FixX, r.FixY, r.VelX, r.VelY, r.AccX,
                           r.AccY, r.Speed, r.Dir, r.SpeedDelta, r.DirDelta, r.Flag, r.Life,
                           r.HitPercent, r.CullOffscreen};
    EXPECT_EQ(std::vector<int32_t>(std::begin(got), std::end(got)),
              std::vector<int32_t>(std::begin(want), std::end(want)));
    const vplat::TDDDDSprReg& s = Sprites->GetSlot(200);
    EXPECT_EQ(s.X, 100);
    EXPECT_EQ(s.Y, 50);
    EXPECT_EQ(s.Frame, 0);
    EXPECT_EQ(s.IShape, 191);
    EXPECT_TRUE(s.Visible);
}

TEST_F(SlotRoutines, MotionTruncatesTowardZero) {
    Live(200, Glyph16, 0, 0);
    // -1500 is -1.5 pixels and must show as -1, where rounding down would give -2; 1999 shows as
    // 1.
    SetSlotVelocity(200, -1500, 1999);
    MoveSlot(200);
    EXPECT_EQ(Sprites->GetSlot(200).X, -1);
    EXPECT_EQ(Sprites->GetSlot(200).Y, 1);
    EXPECT_EQ(SlotRecords[200].Age, 1);

    Live(201, Glyph16, 10, 10);
    SetSlotPolar(201, 4000, 0);
    MoveSlot(201);
    EXPECT_EQ(Sprites->GetSlot(201).X, 14);
    // A full turn is 1024, so 256 is a quarter turn. It points down the screen, and speed 4000
    // takes Y from 10 to 14.
    SetSlotPolar(201, 4000, 256);
    MoveSlot(201);
    EXPECT_EQ(Sprites->GetSlot(201).Y, 14);
}

TEST_F(SlotRoutines, AccelWrapsTheDirection) {
    Live(200, Glyph16, 0, 0);
    SlotRecords[200].Dir = 1000;
    // 1000 + 50 = 1050 wraps to 26. Below, 10 - 50 = -40 wraps to 984, so Dir stays within 0 to
    // 1023.
    SetSlotPolarAccel(200, 5, 50);
    AccelSlot(200);
    EXPECT_EQ(SlotRecords[200].Dir, 26);
    EXPECT_EQ(SlotRecords[200].Speed, 5);
    SlotRecords[200].Dir = 10;
    SetSlotPolarAccel(200, 0, -50);
    AccelSlot(200);
    EXPECT_EQ(SlotRecords[200].Dir, 984);
}

TEST_F(SlotRoutines, LifeCountsBelowZero) {
    Live(200, Glyph16, 0, 0);
    // A spawn leaves Life at 0, so the first tick already takes it below zero and frees the slot.
    // With Life 12 the slot survives twelve ticks and goes on the thirteenth.
    TickSlotLife(200);
    EXPECT_EQ(SlotRecords[200].InUse, 0);
    EXPECT_FALSE(Sprites->GetSlot(200).Visible);

    Live(201, Glyph16, 0, 0);
    SlotRecords[201].Life = 12;
    for (int i = 0; i < 12; ++i) TickSlotLife(201);
    EXPECT_EQ(SlotRecords[201].InUse, 1);
    TickSlotLife(201);
    EXPECT_EQ(SlotRecords[201].InUse, 0);
}

TEST_F(SlotRoutines, CullBoundsAreInclusive) {
    struct Case {
        int x, y;
        bool keptByCull, keptByOpenTop;
    };
    // The left and top limits are -16, where a 16-pixel glyph has just left the screen. The
    // open-top variant drops only the upper limit, so an object may wait at y = -1000.
    const Case cases[] = {
        {480, 0, true, true},   {-16, 0, true, true},   {481, 0, false, false},
        {-17, 0, false, false}, {0, 480, true, true},   {0, 481, false, false},
        {0, -16, true, true},   {0, -17, false, true},  {0, -1000, false, true},
    };
    for (const Case& c : cases) {
        Live(200, Glyph16, c.x, c.y);
        CullSlot(200);
        EXPECT_EQ(SlotRecords[200].InUse != 0, c.keptByCull) << c.x << "," << c.y;
        // Respawned because the first cull may have freed the slot.
        Live(200, Glyph16, c.x, c.y);
        CullSlotOpenTop(200);
        EXPECT_EQ(SlotRecords[200].InUse != 0, c.keptByOpenTop) << c.x << "," << c.y;
    }
    Live(200, Glyph16, 900, 900);
    // Must follow Live, since a spawn turns culling back on.
    SlotRecords[200].CullOffscreen = 0;
    CullSlot(200);
    EXPECT_EQ(SlotRecords[200].InUse, 1);
}

TEST_F(SlotRoutines, SearchesScanTheirRangeOnly) {
    // Fills one range completely, so a search for a free slot there has to fail, while 420 to 509
    // stays empty and shows from which end each search starts.
    for (int s = 105; s <= 404; ++s) SlotRecords[s].InUse = 1;
    EXPECT_EQ(FindFreeSlot(105, 404), -1);
    EXPECT_EQ(FindFreeSlotDown(420, 509), 509);
    EXPECT_EQ(FindFreeSlot(420, 509), 420);
    EXPECT_EQ(NextUsedSlot(100, 110), 105);
    EXPECT_EQ(NextUsedSlot(405, 420), -1);
    // Empty ranges give -1 at once.
    EXPECT_EQ(FindFreeSlot(10, 9), -1);
    EXPECT_EQ(FindFreeSlotDown(10, 9), -1);
    EXPECT_EQ(NextUsedSlot(300, 299), -1);
    EXPECT_EQ(HitBox(411, 300, 299), -1);
    EXPECT_EQ(HitCircle(411, 300, 299), -1);
}

TEST_F(SlotRoutines, HitBoxTouchingBoxesHit) {
    Live(510, Glyph16, 100, 100);
    Live(560, Glyph16, 116, 100);  // centres 16 apart, level
    EXPECT_EQ(HitBox(510, 560, 589), 560);
    Live(560, Glyph16, 117, 100);
    EXPECT_EQ(HitBox(510, 560, 589), -1);
    // The lowest of several overlapping targets is reported.
    Live(562, Glyph16, 100, 100);
    // Spawned after 562, so the answer 561 comes from slot order and not from spawn order. Slot
    // 560 is still live but one pixel out of reach.
    Live(561, Glyph16, 104, 104);
    EXPECT_EQ(HitBox(510, 560, 589), 561);
}

TEST_F(SlotRoutines, HitCircleSumsTheSquaredRadii) {
    Live(411, Glyph16, 100, 100);
    // Each glyph has radius 8, and 8 * 8 + 8 * 8 = 128. This is tighter than comparing with the
    // summed radii, which would reach 16 pixels.
    Live(200, Glyph16, 111, 100);  // 121 <= 128
    EXPECT_EQ(HitCircle(411, 105, 404), 200);
    Live(200, Glyph16, 112, 100);  // 144 > 128
    EXPECT_EQ(HitCircle(411, 105, 404), -1);
    // The radius comes from the width: a 32-wide item at 300 % reaches 48.
    Live(411, Ship48, 100, 100, 0);
    // Half of 32 is 16, times three is 48. The ship's 0 % adds nothing, so the item's radius alone
    // decides.
    Live(300, Item32, 156, 108, 300);  // centres 48 apart horizontally
    EXPECT_EQ(HitCircle(411, 105, 404), 300);
    Live(300, Item32, 157, 108, 300);
    EXPECT_EQ(HitCircle(411, 105, 404), -1);
}

TEST_F(SlotRoutines, GrazeRingsAroundABullet) {
    Live(411, Ship48, 200, 200, 0);  // centre (224, 224)
    struct Case {
        int dx, dy, result;
    };
    // 1 is a hit, 0 a graze and -1 a miss. The glyph's radius 8 gives an inner ring of 6.4 at 80 %
    // and an outer ring of 28 at 350 %. Squared, the limits are 40.96 and 784: (6, 2) gives 40 and
    // hits, (6, 3) gives 45 and grazes, (29, 0) gives 841 and misses.
    const Case cases[] = {{28, 0, 0}, {29, 0, -1}, {6, 2, 1}, {6, 3, 0}, {19, 19, 0}, {0, 7, 0}};
    for (const Case& c : cases) {
        // Subtracting 8 puts the bullet's centre, not its corner, at the offset (dx, dy) from the
        // ship's centre.
        Live(150, Glyph16, 224 - 8 + c.dx, 224 - 8 + c.dy, 80);
        EXPECT_EQ(GrazeCheck(411, 150, 80, 350), c.result) << c.dx << "," << c.dy;
    }
}

TEST_F(SlotRoutines, CentreAndAimUseTheDrawnSize) {
    Live(411, Ship48, 200, 200);
    EXPECT_EQ(SlotCentreX(411), 224);
    EXPECT_EQ(SlotCentreY(411), 224);
    Live(200, Glyph16, 300, 300);
    CentreSlot(200);
    EXPECT_EQ(Sprites->GetSlot(200).X, 292);
    // The fixed-point position has to move with the picture, or later motion would start from the
    // uncentred place.
    EXPECT_EQ(SlotRecords[200].FixY, 292000);
    Live(560, Ship48, 200, 100);  // straight above the ship
    // Up is negative because Y grows downwards. The result is one unit short of the exact quarter
    // turn, 256, so code comparing directions should not expect exact values.
    EXPECT_EQ(SlotAim(411, 560), -255);
    EXPECT_EQ(SlotDistance(411, 560), 100);
}

}  // namespace
