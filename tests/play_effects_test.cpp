// Effects and the star field: which slots the spawners take, the order of
// their random draws, the frames each effect shows before it is freed, and
// the stars' recycling at the bottom of the field.
#include <gtest/gtest.h>

#include <vector>

#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace {


// The game's generator, written out here so that a draw taken out of turn
// or with another range shows up as a different value.
struct Draws {
    uint32_t seed;
    int32_t Next(int32_t range, int32_t base) {
        seed = seed * 134775813u + 1u;
        return base + static_cast<int32_t>((static_cast<uint64_t>(range) * seed) >> 32);
    }
};

constexpr uint32_t Seed = 12345;

int32_t Shown(int32_t s) { return Reg(s).IShape + Reg(s).Frame; }

// Shapes an effect shows after each EffectProcess until it is freed.
std::vector<int32_t> ShapesUntilFreed(int32_t s) {
    std::vector<int32_t> shapes;
    while (SlotRecords[s].InUse && shapes.size() < 100) {
        EffectProcess();
        if (SlotRecords[s].InUse) shapes.push_back(Shown(s));
    }
    return shapes;
}

std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> v;
    for (int32_t i = first; i <= last; ++i) v.push_back(i);
    return v;
}

}  // namespace

TEST(PlayEffects, DebrisTakesTheHighestFreeSlotsAndDrawsInItsOrder) {
    ResetPlayWorld(Seed);
    SpawnSlot(EffectSlots.last, 0, 0);  // taken: the pieces go below it, each below the last
    SpawnSlot(507, 0, 0);
    SpawnDebris(100, 200, 3);
    Draws ref{Seed};
    for (const int32_t s : {508, 506, 505}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(SlotRecords[s].InUse);
        const int32_t dir = ref.Next(1024, 0), speed = ref.Next(6000, 4000);
        const int32_t shape = 262 + 4 * ref.Next(4, 0), frame = ref.Next(3, 0);
        const int32_t kind = ref.Next(2, 3), life = ref.Next(20, 10);
        EXPECT_EQ(SlotRecords[s].Dir, dir);
        EXPECT_EQ(SlotRecords[s].Speed, speed);
        EXPECT_EQ(Reg(s).IShape, shape);
        EXPECT_EQ(Reg(s).Frame, frame);
        EXPECT_EQ(Reg(s).LastFrame, 3);
        EXPECT_EQ(SlotRecords[s].Kind, kind);
        EXPECT_EQ(SlotRecords[s].Life, life);
        EXPECT_EQ(Reg(s).X, 92);
        EXPECT_EQ(Reg(s).Y, 192);
    }
    EXPECT_FALSE(SlotRecords[504].InUse);
    EXPECT_EQ(RandomSeed, ref.seed);
}

TEST(PlayEffects, GrazeSparkAndShipBurstDrawInTheirOrder) {
    ResetPlayWorld(Seed);
    SpawnSlot(EffectSlots.first, 0, 0);
    const int32_t n = 3;
    SpawnGrazeSpark(200, 100, n);
    Draws ref{Seed};
    const int32_t a = ref.Next(1024, 0), r = ref.Next(6, 0);
    const int32_t b = ref.Next(1024, 0), s = ref.Next(8 * n * n + 1600, 80 * n + 4000);
    ASSERT_TRUE(SlotRecords[421].InUse);  // lowest free slot
    EXPECT_EQ(Reg(421).X, 196 + CosMul(a, r));
    EXPECT_EQ(Reg(421).Y, 96 + SinMul(a, r));
    EXPECT_EQ(SlotRecords[421].VelX, CosMul(b, s));
    EXPECT_EQ(SlotRecords[421].VelY, SinMul(b, s));
    EXPECT_EQ(SlotRecords[421].AccY, 500);

    // The ship's slot is free at its destruction but keeps its place.
    SpawnSlot(ShipSlot, 300, 400);
    Reg(ShipSlot).IShape = 153;
    FreeSlot(ShipSlot);
    const int32_t cx = SlotCentreX(ShipSlot), cy = SlotCentreY(ShipSlot);
    SpawnPlayerBurst();
    EXPECT_EQ(Reg(422).IShape, 277);  // the explosion first, at the centre
    EXPECT_EQ(Reg(422).X, cx - 32);
    for (int32_t piece = 423; piece < 423 + 32; ++piece) {
        SCOPED_TRACE(piece);
        const int32_t pa = ref.Next(1024, 0), pr = ref.Next(32, 0);
        const int32_t ps = ref.Next(13000, 2000), kind = ref.Next(3, 1);
        EXPECT_EQ(Reg(piece).X, cx - 8 + CosMul(pa, pr));
        EXPECT_EQ(Reg(piece).Y, cy - 8 + SinMul(pa, pr));
        EXPECT_EQ(SlotRecords[piece].VelX, CosMul(pa, ps));
        EXPECT_EQ(SlotRecords[piece].VelY, SinMul(pa, ps));
        EXPECT_EQ(SlotRecords[piece].Kind, kind);
        EXPECT_EQ(SlotRecords[piece].Life, 12 * kind - 1);
    }
    EXPECT_EQ(RandomSeed, ref.seed);
}

TEST(PlayEffects, FramesShownBeforeEachEffectIsFreed) {
    ResetPlayWorld();
    SpawnHitSpark(100, 100);
    ASSERT_TRUE(SlotRecords[EffectSlots.last].InUse);
    std::vector<int32_t> hit = Range(250, 260);
    hit.push_back(249);  // the empty picture in its last drawn tick
    EXPECT_EQ(ShapesUntilFreed(509), hit);

    SpawnGrazeSpark(100, 100, 0);
    ASSERT_TRUE(SlotRecords[EffectSlots.first].InUse);
    EXPECT_EQ(ShapesUntilFreed(420), Range(307, 320));  // the flash frame 306 is never drawn

    SpawnBarrierSpark(100, 100);  // spawned after the effect step: one frame only
    EXPECT_TRUE(Reg(EffectSlots.last).Visible);
    EXPECT_EQ(ShapesUntilFreed(509), std::vector<int32_t>{});

    // Period 2: frame 0 for one tick, then two ticks per frame, back to 0
    // in the last drawn tick.
    SpawnExplosion(100, 100);
    EXPECT_EQ(ShapesUntilFreed(420), (std::vector<int32_t>{277, 278, 278, 279, 279, 280, 280, 281,
                                                           281, 282, 282, 283, 283, 284, 284, 285,
                                                           285, 286, 286, 287, 287, 277}));
}

TEST(PlayEffects, PolarMotionSlowsBySixPercentPerTick) {
    ResetPlayWorld();
    for (int32_t i = 0; i <= 1; ++i) {
        SpawnSlot(OptionSlot(i), 100 + 200 * i, 400);
        Reg(OptionSlot(i)).IShape = 162;
    }
    SpawnBarrierBurst();
    EXPECT_EQ(SoundRequest[SoundBarrierUp], 1);
    ASSERT_TRUE(SlotRecords[435].InUse);
    EXPECT_FALSE(SlotRecords[436].InUse);
    EXPECT_EQ(SlotRecords[EffectSlots.first].Dir, 0);
    EXPECT_EQ(SlotRecords[421].Dir, 128);
    EXPECT_EQ(SlotRecords[428].Dir, 0);  // the second option's eight
    EXPECT_EQ(Reg(423).IShape, 297);
    EXPECT_EQ(Reg(424).IShape, 294);
    EXPECT_EQ(Reg(EffectSlots.first).X, SlotCentreX(OptionSlot(0)) - 16);
    EXPECT_EQ(Reg(428).X, SlotCentreX(OptionSlot(1)) - 16);
    EXPECT_EQ(SlotRecords[EffectSlots.first].Life, 35);
    std::vector<int32_t> speeds;
    for (int i = 0; i < 3; ++i) {
        EffectProcess();
        speeds.push_back(SlotRecords[EffectSlots.first].Speed);
    }
    EXPECT_EQ(speeds, (std::vector<int32_t>{11280, 10603, 9966}));
}

TEST(PlayEffects, AFullEffectRangeShowsNothingNewAndTheHyperFlashOutlivesAClear) {
    ResetPlayWorld(Seed);
    for (int32_t s = 420; s <= 509; ++s) SpawnSlot(s, 0, 0);
    SpawnHitSpark(100, 100);
    SpawnExplosion(100, 100);
    SpawnHyperRing();
    for (int32_t s = 420; s <= 509; ++s) EXPECT_EQ(Reg(s).X, 0) << s;

    SpawnSlot(ShipSlot, 200, 300);
    SpawnHyperFlash();  // the flash lives in the ship group, outside the full range
    EXPECT_TRUE(SlotRecords[HyperFlashSlot].InUse);
    EXPECT_EQ(Reg(HyperFlashSlot).IShape, 306);
    EXPECT_EQ(SlotRecords[HyperFlashSlot].Life, 8);
    ClearEffects();
    SpawnHyperFlash();
    EXPECT_EQ(SlotRecords[439].InUse, 1);  // twenty particles
    EXPECT_FALSE(SlotRecords[440].InUse);
    EXPECT_TRUE(Reg(EffectSlots.first).PingPong);
    ClearEffects();
    EXPECT_TRUE(SlotRecords[HyperFlashSlot].InUse);
    EXPECT_FALSE(SlotRecords[439].InUse);
}

TEST(PlayEffects, StarsPassingTheBottomComeBackAtTheTopWithNewDraws) {
    ResetPlayWorld(Seed);
    for (int32_t s = 630; s <= 669; ++s) {
        SpawnSlot(s, 10, 0);
        Reg(s).IShape = 128;
    }
    PlaceSlot(631, 40, 479);
    SetSlotVelocity(631, 0, 1000);  // to 480: still inside
    PlaceSlot(632, 50, 480);
    SetSlotVelocity(632, 0, 1000);  // to 481: recycled
    ScrollBoost = 300;
    StarProcess();
    EXPECT_EQ(ScrollBoost, 100);
    EXPECT_EQ(SlotRecords[StarSlots.first].FixY, 100);  // every star falls by the boost
    EXPECT_EQ(Reg(631).Y, 480);
    Draws ref{Seed};
    const int32_t y = -ref.Next(30, 8), x = ref.Next(472, 0);
    const int32_t vy = ref.Next(2200, 300), shape = ref.Next(8, 128);
    EXPECT_EQ(Reg(632).X, x);
    EXPECT_EQ(Reg(632).Y, y);
    EXPECT_EQ(SlotRecords[632].FixY, y * 1000);
    EXPECT_EQ(SlotRecords[632].VelY, vy);
    EXPECT_EQ(Reg(632).IShape, shape);
    EXPECT_TRUE(SlotRecords[632].InUse);
    EXPECT_EQ(RandomSeed, ref.seed);
    StarProcess();
    EXPECT_EQ(ScrollBoost, 0);  // not below 0
}
