// Direction tables, the arithmetic helpers, the random sequence, the atlas
// and the difficulty rank of play.
#include <gtest/gtest.h>

#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprsystem.h"
#include "template.h"

namespace {

// Pins exact results of the integer trigonometry, the random draws, the sprite atlas and the
// difficulty rank, mostly as rows of inputs and expected values walked in a loop. The code under
// test works on globals, so setup order matters: the direction tables are built before they are
// read or multiplied with, and the headless game is started before Sprites and Sheets are
// inspected. RandomSeed carries the random sequence from one call to the next. The rank tests
// reset the play world, set the statistics they need and then call UpdateRank, which leaves its
// result in Rank.
TEST(DirectionTables, TellingRowsAndSymmetry) {
    BuildDirTables();
    struct Row {
        int i, sin, cos;
    };
    // A full turn is 1024 steps and 1.0 is stored as 1024, with fractions cut off: the cosine at
    // step 1 is about 1023.98 and is kept as 1023.
    const Row rows[] = {{0, 0, 1024}, {1, 6, 1023}, {85, 510, 887}, {128, 724, 724},
                        {256, 1024, 0}, {512, 0, -1024}, {768, -1024, 0}, {1023, -6, 1023}};
    for (const Row& r : rows) {
        EXPECT_EQ(SinTable[r.i], r.sin) << r.i;
        EXPECT_EQ(CosTable[r.i], r.cos) << r.i;
    }
    // Starts at 1 because the mirror of entry 0 would be entry 1024, one past the last step of the
    // turn. The cosine is the sine a quarter turn (256 steps) ahead, so its index has to wrap.
    for (int i = 1; i < 1024; ++i) {
        EXPECT_EQ(SinTable[1024 - i], -SinTable[i]) << i;
        EXPECT_EQ(CosTable[i], SinTable[(i + 256) % 1024]) << i;
    }
}

TEST(Arithmetic, ProductsWrapsAndSteps) {
    BuildDirTables();
    EXPECT_EQ(WrapDir(1024), 0);
    EXPECT_EQ(WrapDir(-256), 768);
    EXPECT_EQ(WrapDir(-1), 1023);
    EXPECT_EQ(CosMul(0, 4000), 4000);
    EXPECT_EQ(SinMul(256, -300), -300);
    // The table holds 724 for step 128, and 724 * 1000 / 1024 = 707.03 is truncated.
    EXPECT_EQ(CosMul(128, 1000), 707);
    EXPECT_EQ(SinMul(768, 1000), -1000);
    EXPECT_EQ(CosMul(1, 1000), 999);
    EXPECT_EQ(SinMul(-256, 1000), -1000);  // index taken modulo 1024
    EXPECT_EQ(TowardZero(0, 1), 0);
    EXPECT_EQ(TowardZero(-3, 1), -2);
    // A step larger than the distance to zero is not clamped: 1 - 3 passes zero and gives -2.
    EXPECT_EQ(TowardZero(1, 3), -2);
    EXPECT_EQ(VectorLength(3, 4), 5);
    EXPECT_EQ(VectorLength(1, 1), 1);
    EXPECT_EQ(TruncSqrt(8.99), 2);
    EXPECT_DOUBLE_EQ(ScaleTo(100, 100, 300), 100.0 * 100 / 300);
}

TEST(Arithmetic, VectorDirLandsExactMultiplesOneUnitNearerZero) {
    struct Case {
        int dx, dy, dir;
    };
    // An eighth of a turn would be 128 but comes out as 127, and a half turn as 511, while 3,4
    // (about 151.1) simply truncates to 151. Negative dy gives negative directions, not ones
    // wrapped into 0..1023, and the zero vector gives 0.
    const Case cases[] = {{1, 0, 0},     {1, 1, 127},    {0, 1, 255},   {-1, 1, 383},
                          {-1, 0, 511},  {1, -1, -127},  {0, -1, -255}, {-1, -1, -383},
                          {0, 0, 0},     {3, 4, 151},    {0, 5, 255},   {-5, 0, 511}};
    for (const Case& c : cases) EXPECT_EQ(VectorDir(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
}

TEST(Random, SequenceFromSeedZero) {
    RandomSeed = 0;
    EXPECT_EQ(Rnd(1024, 0), 0);
    EXPECT_EQ(RandomSeed, 1u);
    // The draw scales the 32-bit seed to the range: 134775814 * 1024 / 2^32 = 32.1, truncated to
    // 32. The first draw had seed 1, too small to reach 1.
    EXPECT_EQ(Rnd(1024, 0), 32);
    EXPECT_EQ(RandomSeed, 134775814u);
    // A zero range returns the base and still advances the seed.
    const uint32_t before = RandomSeed;
    EXPECT_EQ(Rnd(0, 7), 7);
    EXPECT_NE(RandomSeed, before);
    for (int i = 0; i < 1000; ++i) {
        // The range excludes its upper end: 0..5 plus the base -3 gives -3..2.
        const int32_t v = Rnd(6, -3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 2);
    }
}

TEST(Atlas, RectanglesSheetsAndEmptyShapes) {
    StartHeadlessGame();
    struct Case {
        int shape, sheet, left, top, right, bottom;
    };
    // Right and bottom are exclusive edges: shape 95 runs from 240 to 256, so it is 16 wide.
    const Case cases[] = {
        {0, 0, 0, 0, 16, 16},       {95, 0, 240, 80, 256, 96},   {101, 0, 240, 96, 256, 112},
        {102, 0, 160, 112, 176, 128}, {160, 1, 0, 96, 48, 144},  {288, 2, 128, 192, 192, 256},
        {321, 3, 240, 24, 248, 32}, {356, 4, 48, 48, 96, 96},    {149, 4, 0, 96, 256, 192},
        {104, 0, 0, 96, 160, 192},  {306, 3, 0, 128, 128, 256},
    };
    for (const Case& c : cases) {
        const vplat::TDDDDShape& s = Sprites->Shape[c.shape];
        EXPECT_EQ(s.Sheet, Sheets[c.sheet]) << c.shape;
        EXPECT_EQ(s.Left, c.left) << c.shape;
        EXPECT_EQ(s.Top, c.top) << c.shape;
        EXPECT_EQ(s.Right, c.right) << c.shape;
        EXPECT_EQ(s.Bottom, c.bottom) << c.shape;
    }
    // The total catches a shape added or lost anywhere in the 600 slots, which the sampled rows
    // above could miss.
    int defined = 0;
    for (int i = 0; i < 600; ++i) defined += Sprites->Shape[i].Sheet != nullptr;
    EXPECT_EQ(defined, 316);
    for (int empty : {136, 148, 239, 249, 289, 334, 349, 357, 599})
        EXPECT_EQ(Sprites->Shape[empty].Sheet, nullptr) << empty;
}

TEST(Atlas, GlyphShapes) {
    // The position counts from 1 and the shape is the character code minus 32: 'A' is 65, so 33.
    EXPECT_EQ(GlyphShape("A1", 1), 33);
    EXPECT_EQ(GlyphShape("A1", 2), 17);
    EXPECT_EQ(GlyphShape(" ", 1), 0);
    EXPECT_EQ(GlyphShape("\x7f", 1), 95);
}

// Each statistic alone, one below and at its step, on every start stage; a
// stage-2 barrier counts 1 / 2.5 of a rank, truncated.
TEST(Rank, EachStageWeighsTheStatisticsByItsOwnSteps) {
    struct Case {
        int32_t stage;
        int32_t* stat;
        int32_t value, rank;
    };
    // A huge value with rank 0, such as ShotHits on stage 0, shows that the stage gives that
    // statistic no weight.
    const Case cases[] = {
        {0, &HyperFrames, 999, 0},     {0, &HyperFrames, 1000, 1},   {0, &ItemsDropped, 1499, 0},
        {0, &ItemsDropped, 1500, 1},   {0, &Kills, 19, 0},           {0, &Kills, 40, 2},
        {0, &BarriersRaised, 1, 0},    {0, &BarriersRaised, 5, 2},   {0, &ItemsCollected, 999, 0},
        {0, &ItemsCollected, 1000, 1}, {0, &ShotsFired, 1799, 0},    {0, &ShotsFired, 1800, 1},
        {0, &PlayFrames, 899, 0},      {0, &PlayFrames, 900, 1},     {0, &ShotHits, 100000, 0},
        {1, &ItemsDropped, 1049, 0},   {1, &ItemsDropped, 1050, 1},  {1, &BarriersRaised, 2, 0},
        {1, &BarriersRaised, 3, 1},    {1, &ShotsFired, 1399, 0},    {1, &ShotsFired, 1400, 1},
        {1, &PlayFrames, 1299, 0},     {1, &PlayFrames, 1300, 1},    {1, &Kills, 20, 1},
        {2, &BarriersRaised, 2, 0},    {2, &BarriersRaised, 3, 1},   {2, &BarriersRaised, 5, 2},
        {2, &BarriersRaised, 7, 2},    {2, &BarriersRaised, 8, 3},   {2, &ShotsFired, 1999, 0},
        {2, &ShotsFired, 2000, 1},     {2, &ShotHits, 499, 0},       {2, &ShotHits, 500, 1},
        {2, &PlayFrames, 1279, 0},     {2, &PlayFrames, 1280, 1},    {2, &ItemsDropped, 1050, 1},
        {2, &HyperFrames, 1000, 1},    {3, &PlayFrames, 100000, 0},
    };
    for (const Case& c : cases) {
        // Clears what the previous row set; otherwise its statistic would still add to this row's
        // rank.
        ResetPlayWorld();
        StartStage = c.stage;
        Rank = 99;  // recomputed from scratch
        *c.stat = c.value;
        UpdateRank();
        EXPECT_EQ(Rank, c.rank) << "stage " << c.stage << " value " << c.value;
    }
    // The terms are truncated one by one, not summed first.
    ResetPlayWorld();
    StartStage = 0;
    // 19 / 20 and 899 / 900 each truncate to 0, but added first they would make about 1.95 and a
    // rank of 1.
    Kills = 19;
    PlayFrames = 899;
    BarriersRaised = 1;
    UpdateRank();
    EXPECT_EQ(Rank, 0);
    StartStage = 0;
}

// Hyper mode counts its frames before the rank is taken.
TEST(Rank, HyperFramesAreCountedFirst) {
    ResetPlayWorld();
    StartStage = 0;
    // One frame short of the step of 1000: rank 1 is reached only if this call's own frame is
    // counted before the division.
    HyperFrames = 999;
    HyperMode = true;
    UpdateRank();
    EXPECT_EQ(HyperFrames, 1000);
    EXPECT_EQ(Rank, 1);
    HyperMode = false;
    UpdateRank();
    EXPECT_EQ(HyperFrames, 1000);
}

}  // namespace
