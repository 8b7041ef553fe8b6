// Enemies of the three types: spawning, flight, fire patterns, banking
// and destruction.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "EnemyMove01.h"
#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace {


// InUse is tested along with Kind, so a slot that was freed but still holds its old Kind is not
// counted. In this range Kind 1 is an enemy bullet and Kind 2 an item. Each match adds 1 through
// the bool.
int32_t CountKind(int32_t kind) {
    int32_t n = 0;
    for (int32_t s = BulletSlots.first; s <= BulletSlots.last; ++s) n += SlotRecords[s].InUse && SlotRecords[s].Kind == kind;
    return n;
}

}  // namespace

// Enemies fill the thirty slots upward from 560. The thirtieth has x = 10 * 29 = 290, so finding
// 290 in the last slot also shows that the extra call, with x = 300, did not overwrite it.
TEST(PlayEnemies, AThirtyFirstEnemyIsNotSpawned) {
    ResetPlayWorld();
    for (int i = 0; i < 31; ++i) SpawnEnemy(1, 10 * i, 0);
    EXPECT_EQ(UsedSlots(EnemySlots), 30);
    EXPECT_EQ(Reg(EnemySlots.last).X, 290);
}

TEST(PlayEnemies, HitPointsGrowWithKillsUpTo350) {
    struct Case { int32_t kills, hp; };
    // The cases fit 160 + Kills / 2 in whole numbers, capped at 350: 379 kills give 160 + 189 =
    // 349, and 380 are the first to reach the cap.
    for (const Case c : {Case{0, 160}, Case{1, 160}, Case{2, 161}, Case{379, 349}, Case{380, 350},
                         Case{5000, 350}}) {
        ResetPlayWorld();
        Kills = c.kills;
        SpawnEnemy(1, 100, 0);
        EXPECT_EQ(Record(EnemySlots.first).Hp, c.hp) << c.kills;
        EXPECT_EQ(Reg(EnemySlots.first).IShape, 353);
        EXPECT_EQ(SlotRecords[EnemySlots.first].Kind, 1);
    }
}

TEST(PlayEnemies, TypeOneFiresItsFirstBulletInItsFiftyFirstTickThenEveryFifty) {
    ResetPlayWorld();
    SpawnEnemy(1, 200, 0);
    // The ticks expected below depend on this rate. They fit a clock that gains 20 per tick and
    // fires once it is past 1000: 51 * 20 = 1020, and the 20 carried over puts the next shot 50
    // ticks later.
    ASSERT_EQ(Record(EnemySlots.first).Work[FireRate], 20);
    // Velocities are in thousandths of a pixel, so 160 ticks at 2000 move the enemy 320 pixels
    // down from 0 and it is still inside the field at the last shot.
    ASSERT_EQ(SlotRecords[EnemySlots.first].VelY, 2000);
    std::vector<int32_t> fireTicks;
    int32_t bullets = 0;
    for (int tick = 1; tick <= 160; ++tick) {
        EnemyProcess();
        // Only EnemyProcess runs here. The bullets never move or leave, so a higher count means a
        // shot in this very tick.
        if (CountKind(1) > bullets) fireTicks.push_back(tick);
        bullets = CountKind(1);
    }
    EXPECT_EQ(fireTicks, (std::vector<int32_t>{51, 101, 151}));
    // Each bullet turns the aim by the enemy's step, and starts at its centre.
    EXPECT_EQ(SlotRecords[BulletSlots.first].Speed, 1500);
    // Both sides are wrapped because the step may be negative and the aim may pass the end of the
    // 1024-step circle.
    EXPECT_EQ(WrapDir(SlotRecords[106].Dir - SlotRecords[BulletSlots.first].Dir), WrapDir(Record(EnemySlots.first).ShotDirStep));
    // The step is 48 less a draw whose range grows with BarriersRaised. With none raised nothing
    // is taken off, and only the sign is left to chance.
    EXPECT_EQ(std::abs(Record(EnemySlots.first).ShotDirStep), 48);
    EXPECT_EQ(Reg(BulletSlots.first).IShape, 199);
    EXPECT_EQ(SlotRecords[BulletSlots.first].HitPercent, 80);
}

TEST(PlayEnemies, TypeTwoCrossesFromItsSideAndFiresLinesUpOrDown) {
    ResetPlayWorld();
    SpawnEnemy(2, -48, 100);
    SpawnEnemy(2, 480, 200);
    // The side of the spawn decides the direction: from x = -48 the enemy flies right, from 480 it
    // flies left at the same speed.
    EXPECT_EQ(SlotRecords[EnemySlots.first].VelX, 1500);
    EXPECT_EQ(SlotRecords[561].VelX, -1500);
    for (int32_t e : {560, 561}) {
        EXPECT_EQ(Record(e).Work[Burst], 1);
        EXPECT_EQ(Record(e).Work[FirePeriod], 1000);
        // A full turn is 1024, and y grows downward, so 256 points straight down and 768 straight
        // up.
        EXPECT_TRUE(Record(e).ShotDir == 256 || Record(e).ShotDir == 768);
    }
    for (int i = 0; i < 5; ++i) EnemyProcess();
    EXPECT_LT(Reg(561).X, 480);
    // The bank is an offset from the level picture 353: -1 when flying right gives 352, +1 when
    // flying left gives 354.
    EXPECT_EQ(EnemyBank(560), -1);  // 1.5 px/tick right: leaning 352
    EXPECT_EQ(Reg(EnemySlots.first).IShape, 352);
    EXPECT_EQ(Reg(561).IShape, 354);
}

TEST(PlayEnemies, TypeTwoBurstsGrowWithBarriersAndBigBurstsFireThreeWithASpread) {
    std::set<int32_t> bursts;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        ResetPlayWorld(seed);
        // The burst is drawn from base 1 with range Trunc(BarriersRaised / 3 + 0.5). For 9 that is
        // Trunc(3.5) = 3, so bursts of 1 to 3; 200 seeds are enough to meet all of them.
        BarriersRaised = 9;
        SpawnEnemy(2, -48, 100);
        bursts.insert(Record(EnemySlots.first).Work[Burst]);
    }
    EXPECT_EQ(bursts, (std::set<int32_t>{1, 2, 3}));

    std::set<int32_t> dirs;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        ResetPlayWorld(seed);
        SpawnEnemy(2, -48, 100);
        EnemyRecord& r = Record(EnemySlots.first);
        r.ShotDir = 256;
        r.Work[Burst] = 6;
        r.Work[FirePeriod] = 3000;
        // The clock already stands at the period, so the single tick below, adding a rate of 1,
        // takes it past 3000 and fires.
        r.Work[FireClock] = 3000;
        r.Work[FireRate] = 1;
        r.ShotSpeedRange = 0;
        // EnemyMove2 is called directly, not through EnemyProcess, so the test sets the firing
        // position itself.
        ShooterX = 100;
        ShooterY = 100;
        EnemyMove2(560);
        ASSERT_EQ(CountKind(1), 3);
        ASSERT_EQ(SlotRecords[BulletSlots.first].Dir, SlotRecords[107].Dir);  // one line, one way
        EXPECT_GT(SlotRecords[BulletSlots.first].Speed, SlotRecords[106].Speed);
        EXPECT_GT(SlotRecords[106].Speed, SlotRecords[107].Speed);
        dirs.insert(SlotRecords[BulletSlots.first].Dir);
    }
    // The spread is a draw from 0 to Burst - 1 with a random sign. A burst of 6 therefore stays
    // within 5 of 256, and the check after this one makes sure the spread is not stuck on a few
    // values.
    for (int32_t d : dirs) EXPECT_LT(std::abs(d - 256), 6);
    EXPECT_GT(dirs.size(), 3u);
}

TEST(PlayEnemies, TypeThreeSwaysOutAtTheSidesAndIsCulledOnlyBelowTheField) {
    ResetPlayWorld();
    SpawnEnemy(3, 0, 0);
    EnemyRecord& r = Record(EnemySlots.first);
    EXPECT_EQ(SlotRecords[EnemySlots.first].CullOffscreen, 0);
    // With no barriers raised the burst range is Trunc(0 / 3 + 3) = 3 from base 4, so 4 to 6
    // bullets.
    EXPECT_GE(r.Work[Burst], 4);
    EXPECT_EQ(r.Work[FirePeriod], r.Work[Burst] * 1000);
    EXPECT_GE(std::abs(r.Work[SwayStep]), 5);
    EXPECT_LE(std::abs(r.Work[SwayStep]), 9);
    // Saved before the tick, because the tick takes VelX from the old phase and only then advances
    // it by SwayStep.
    const int32_t phase = r.Work[SwayPhase];
    EnemyProcess();
    EXPECT_EQ(SlotRecords[EnemySlots.first].VelX, CosMul(phase, SlotRecords[EnemySlots.first].VelY));
    EXPECT_EQ(r.Work[SwayPhase], WrapDir(phase + r.Work[SwayStep]));
    // Far out at the left it stays in play.
    PlaceSlot(EnemySlots.first, -300, 100);
    EnemyProcess();
    EXPECT_TRUE(SlotRecords[EnemySlots.first].InUse);
    // Below the field: culling switches on, and the next tick removes it.
    PlaceSlot(EnemySlots.first, 200, 481);
    EnemyProcess();
    EXPECT_TRUE(SlotRecords[EnemySlots.first].InUse);
    EXPECT_EQ(SlotRecords[EnemySlots.first].CullOffscreen, 1);
    EnemyProcess();
    EXPECT_FALSE(SlotRecords[EnemySlots.first].InUse);
}

TEST(PlayEnemies, TypeThreeFiresRingsAllFromTheSameDirection) {
    ResetPlayWorld(5);
    SpawnEnemy(3, 200, 0);
    EnemyRecord& r = Record(EnemySlots.first);
    // The longest wait is about 300 ticks, and at 2 pixels or more per tick the enemy would fall
    // out of the field first. The sway is a share of VelY, so it stays at zero too.
    SetSlotVelocity(EnemySlots.first, 0, 0);
    const int32_t burst = r.Work[Burst];
    int tick = 0;
    while (CountKind(1) == 0 && tick < 400) { EnemyProcess(); ++tick; }
    ASSERT_EQ(CountKind(1), burst);
    // The worst case is a clock starting at 0. A burst of 6 has a period of 6000 and needs 6000 /
    // 20 + 1 = 301 ticks, which is below the loop's limit of 400.
    EXPECT_LE(tick, burst * 1000 / 20 + 1);  // FireRate 20 from a random start below FirePeriod
    // Bullets take slots upward from 105 in ring order. The division truncates, so a burst of 5
    // has offsets 0, 204, 409, 614 and 819.
    for (int32_t k = 0; k < burst; ++k)
        EXPECT_EQ(SlotRecords[105 + k].Dir, WrapDir(k * 1024 / burst + r.ShotDir));
    // The speed is ShotSpeed plus a draw below a tenth of it: 800 + 0..79.
    EXPECT_GE(SlotRecords[BulletSlots.first].Speed, 800);
    EXPECT_LT(SlotRecords[BulletSlots.first].Speed, 880);
}

TEST(PlayEnemies, DestroyedEnemiesGiveCreditEffectsAndOneItemPerFifteenCredit) {
    struct Case { int32_t itemValue, items; bool hyper; int32_t gauge; };
    // Items are ItemValue / 15 in whole numbers, so 59 gives 3 and the remainder is lost. Hyper
    // mode doubles the gauge gain from 300 to 600.
    for (const Case c : {Case{14, 0, false, 300}, Case{15, 1, false, 300}, Case{59, 3, false, 300},
                         Case{0, 0, true, 600}}) {
        ResetPlayWorld();
        HyperMode = c.hyper;
        SpawnEnemy(1, 100, 100);
        Record(EnemySlots.first).ItemValue = c.itemValue;
        Record(EnemySlots.first).Hp = 1;
        CheckEnemyDestroyed(560);
        EXPECT_TRUE(SlotRecords[EnemySlots.first].InUse);  // 1 hit point left: alive
        Record(EnemySlots.first).Hp = 0;
        CheckEnemyDestroyed(560);
        EXPECT_FALSE(SlotRecords[EnemySlots.first].InUse);
        EXPECT_EQ(CountKind(2), c.items) << c.itemValue;
        EXPECT_EQ(ItemsDropped, c.items);
        EXPECT_EQ(Kills, 1);
        EXPECT_EQ(Gauge, c.gauge);
        EXPECT_EQ(SoundRequest[SoundEnemyDown], 1);
        EXPECT_TRUE(SlotRecords[EffectSlots.first].InUse);  // the explosion
        // Both pictures share a centre: 24 is half the enemy's width and 32 half the explosion's.
        EXPECT_EQ(Reg(EffectSlots.first).X, 100 + 24 - 32);
        // The explosion has the first effect slot, so counting starts one above it and finds only
        // debris.
        const int32_t debris = UsedSlots({EffectSlots.first + 1, EffectSlots.last});
        EXPECT_GE(debris, 6);
        EXPECT_LE(debris, 8);
    }
}

TEST(PlayEnemies, DestroyAllEnemiesDestroysEveryEnemyOnScreen) {
    ResetPlayWorld();
    for (int i = 0; i < 5; ++i) SpawnEnemy(1, 50 * i, 100);
    DestroyAllEnemies();
    EXPECT_EQ(UsedSlots(EnemySlots), 0);
    EXPECT_EQ(Kills, 5);
    // Hyper mode is off, so each enemy adds the plain 300, as when it is destroyed alone.
    EXPECT_EQ(Gauge, 5 * 300);
}

namespace {

// Replays the generator from `seed` through the given (range, base) draws.
struct Draw { int32_t range, base; };
std::vector<int32_t> Replay(uint32_t seed, std::initializer_list<Draw> draws, uint32_t* seedAfter) {
    // The replay runs the game's own Rnd, which advances RandomSeed. Without saving and restoring
    // it, the callers' check of RandomSeed against `after` would no longer see the state the game
    // left.
    const uint32_t saved = RandomSeed;
    RandomSeed = seed;
    std::vector<int32_t> values;
    for (const Draw d : draws) values.push_back(Rnd(d.range, d.base));
    *seedAfter = RandomSeed;
    RandomSeed = saved;
    return values;
}

// Statistics large enough that every statistic-driven range is above 1.
void SetGrownStatistics() {
    // Sets the speed ranges: 700 for type 1, 1000 for types 2 and 3.
    ItemsDropped = 7000;    // / 10 = 700, / 7 = 1000
    // 5 is the range of type 1's turn step, 7 of type 2's burst and 9 of type 3's burst.
    BarriersRaised = 20;    // / 4 = 5; Trunc(20 / 3 + 0.5) = 7; Trunc(20 / 3 + 3) = 9
    PlayFrames = 36000;     // / 360 = 100; / 250 + 20 = 164
    ShotsFired = 600;       // / 6 = 100; Trunc(600 / 3.5) = 171
    // The range of type 3's sway step.
    ShotHits = 1000;        // / 250 + 5 = 9
}

}  // namespace

// The random sequence decides every later spawn and volley, so each type must
// draw exactly these numbers, with these ranges, in this order, and no more.
TEST(PlayEnemies, SpawnsDrawTheirRandomNumbersInOrderWithTheirRanges) {
    constexpr uint32_t seed = 1886;  // every draw here would change with its range ±1
    uint32_t after = 0;

    ResetPlayWorld(seed);
    // Must come after the reset and before the spawn, which reads these values for its ranges.
    SetGrownStatistics();
    SpawnEnemy(1, 100, -48);
    {
        const auto v = Replay(seed, {{1024, 0}, {700, 2000}, {5, 0}, {2, 0}}, &after);
        const EnemyRecord& r = Record(EnemySlots.first);
        EXPECT_EQ(r.ShotDir, v[0]);
        EXPECT_EQ(SlotRecords[EnemySlots.first].VelY, std::min(v[1], 4000));
        // The last draw is 0 or 1 and becomes a sign of -1 or +1; the step's size is 44 to 48.
        EXPECT_EQ(r.ShotDirStep, (48 - v[2]) * (v[3] * 2 - 1));
        EXPECT_EQ(r.ShotSpeed, 1600);
        EXPECT_EQ(r.Work[FireRate], 164);
        // Equal seeds show that the spawn made no draw beyond those replayed.
        EXPECT_EQ(RandomSeed, after);
    }

    ResetPlayWorld(seed);
    SetGrownStatistics();
    SpawnEnemy(2, 480, 100);
    {
        // v[0] is not compared, since ShotDir comes from the third draw, but it must be replayed
        // to keep the later values in step.
        const auto v = Replay(seed, {{1024, 0}, {1000, 1500}, {2, 0}, {100, 10}, {1000, 0}, {7, 1}},
                              &after);
        const EnemyRecord& r = Record(EnemySlots.first);
        EXPECT_EQ(SlotRecords[EnemySlots.first].VelX, -std::min(v[1], 4500));
        EXPECT_EQ(r.ShotDir, v[2] * 512 + 256);
        EXPECT_EQ(r.ShotSpeed, 1000);
        EXPECT_EQ(r.ShotSpeedRange, 171);
        EXPECT_EQ(r.Work[FireRate], std::min(v[3], 500));
        EXPECT_EQ(r.Work[FireClock], v[4]);
        EXPECT_EQ(r.Work[Burst], v[5]);
        // A burst above 3 fires only three bullets, and its period stops growing at 3000 as well.
        EXPECT_EQ(r.Work[FirePeriod], v[5] > 3 ? 3000 : v[5] * 1000);
        EXPECT_EQ(RandomSeed, after);
    }

    ResetPlayWorld(seed);
    SetGrownStatistics();
    SpawnEnemy(3, 200, -48);
    {
        // The fire clock's range depends on the burst drawn before it.
        uint32_t mid = 0;
        const auto v = Replay(seed, {{1024, 0}, {1000, 2000}, {1024, 0}, {9, 4}}, &mid);
        const EnemyRecord& r = Record(EnemySlots.first);
        const int32_t burst = v[3];
        // Continues from `mid`, so both lists together form one unbroken sequence.
        const auto w = Replay(mid, {{burst * 1000, 0}, {9, 5}, {2, 0}, {1024, 0}}, &after);
        EXPECT_EQ(SlotRecords[EnemySlots.first].VelY, std::min(v[1], 4500));
        EXPECT_EQ(r.ShotSpeed, 900);
        EXPECT_EQ(r.ShotDir, v[2]);
        EXPECT_EQ(r.Work[Burst], burst);
        EXPECT_EQ(r.Work[FireRate], 164);
        EXPECT_EQ(r.Work[FireClock], w[0]);
        EXPECT_EQ(r.Work[FirePeriod], burst * 1000);
        EXPECT_EQ(r.Work[SwayStep], w[1] * (w[2] * 2 - 1));
        EXPECT_EQ(r.Work[SwayPhase], w[3]);
        EXPECT_EQ(RandomSeed, after);
    }
}

TEST(PlayEnemies, VolleysDrawTheirRandomNumbersInOrderWithTheirRanges) {
    constexpr uint32_t seed = 536;  // every draw here would change with its range ±1
    uint32_t after = 0;

    // Type 2 with a big burst: period share, speed, slowing, spread and its sign.
    ResetPlayWorld();
    SpawnEnemy(2, -48, 100);
    EnemyRecord& line = Record(EnemySlots.first);
    line.ShotDir = 256;
    line.ShotSpeed = 1000;
    line.ShotSpeedRange = 171;
    line.Work[Burst] = 6;
    line.Work[FirePeriod] = 3000;
    line.Work[FireClock] = 2990;
    line.Work[FireRate] = 50;
    ShooterX = ShooterY = 200;
    // Set after the spawn, which makes draws of its own and would shift the sequence.
    RandomSeed = seed;
    EnemyMove2(560);
    {
        const auto v = Replay(seed, {{600, 0}, {171, 1000}, {10, 5}, {6, 0}, {2, 0}}, &after);
        // 2990 + 50 = 3040 passes the period of 3000 and leaves 40. The random share, below a
        // fifth of the period, is added as a head start on the next volley.
        EXPECT_EQ(line.Work[FireClock], v[0] + 40);
        // The second draw is a percentage from 5 to 14, and the division truncates toward zero. A
        // speed of 1005 at 5 percent gives -5025 / 100 = -50, so the line flies at 1005, 955 and
        // 905.
        const int32_t step = (-v[1] * v[2]) / 100;
        const int32_t dir = WrapDir(256 + v[3] * (v[4] * 2 - 1));
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(SlotRecords[105 + k].Speed, v[1] + k * step) << k;
            EXPECT_EQ(SlotRecords[105 + k].Dir, dir) << k;
        }
        EXPECT_FALSE(SlotRecords[108].InUse);
        EXPECT_EQ(RandomSeed, after);
    }

    // Type 3: the ring's speed, then one more draw whose value is not used.
    ResetPlayWorld();
    SpawnEnemy(3, 200, 0);
    EnemyRecord& ring = Record(EnemySlots.first);
    ring.ShotSpeed = 905;
    ring.Work[Burst] = 5;
    ring.Work[FirePeriod] = 5000;
    ring.Work[FireClock] = 4990;
    ring.Work[FireRate] = 20;
    RandomSeed = seed;
    EnemyMove3(560);
    {
        const auto v = Replay(seed, {{90, 905}, {10, 5}}, &after);
        // 4990 + 20 = 5010 leaves 10. Unlike type 2, no random share is added.
        EXPECT_EQ(ring.Work[FireClock], 10);
        for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(SlotRecords[105 + k].Speed, v[0]) << k;
        EXPECT_EQ(RandomSeed, after);
    }
}
