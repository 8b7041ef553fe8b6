// Entering a score into a top-ten table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprsystem.h"

namespace {

// These tests drive InsertRanking against the default tables and read the result back from the
// flat RankingTable. Each table is three runs of ten values, for score, weapon and rank, and At
// turns a table, a column and a 1-based place into an index. SetUp refills the tables and sets the
// globals Weapon and Rank, which InsertRanking stores beside the score. The value 77 lies outside
// the default ranks 1 to 10, so a new entry can't be mistaken for an old one.
class RankingInsert : public ::testing::Test {
protected:
    void SetUp() override {
        FillDefaultRanking();
        Weapon = 2;
        Rank = 77;
    }
    // Place p (1..10) of table t: score, weapon, rank value.
    static int32_t At(int t, int column, int p) { return RankingTable[RankingTableSize * t + column + p - 1]; }
    static int32_t Score(int t, int p) { return At(t, RankingScoreColumn, p); }
    static int32_t WeaponAt(int t, int p) { return At(t, RankingWeaponColumn, p); }
    static int32_t RankAt(int t, int p) { return At(t, RankingRankColumn, p); }

    KeptSharedState kept_;
};

TEST_F(RankingInsert, DefaultTablesAreIdenticalTopTens) {
    const std::vector<int32_t> table = {
        10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000,  // scores
        0, 1, 2, 0, 1, 2, 0, 1, 2, 0,                                 // weapons
        10, 9, 8, 7, 6, 5, 4, 3, 2, 1,                                // rank values
    };
    for (int t = 0; t < RankingTables; ++t) {
        const int32_t* first = &RankingTable[RankingTableSize * t];
        EXPECT_EQ(std::vector<int32_t>(first, first + RankingTableSize), table) << "stage " << t + 1;
    }
}

TEST_F(RankingInsert, PlaceWonForScoresAroundTheTable) {
    struct Case {
        int64_t score;
        int32_t place;
    };
    const Case cases[] = {
        {10001, 1}, {10000, 2},  // an equal score goes below
        {9999, 2},  {5500, 6},   {1001, 10},
        {1000, 0},  {0, 0},      {-1, 0},
        {2147483648LL, 1},  // 64-bit comparison: not mistaken for a negative score
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Without the refill an earlier case would shift the next: with 10001 already entered,
        // 10000 would come third, not second.
        FillDefaultRanking();
        EXPECT_EQ(InsertRanking(1, c.score), c.place);
    }
}

TEST_F(RankingInsert, ShiftsAllThreeColumnsDownAndDropsTheTenth) {
    EXPECT_EQ(InsertRanking(0, 12345), 1);
    EXPECT_EQ(Score(0, 1), 12345);
    EXPECT_EQ(WeaponAt(0, 1), 2);
    EXPECT_EQ(RankAt(0, 1), 77);
    for (int p = 2; p <= 10; ++p) {
        SCOPED_TRACE(p);
        // Place p now holds what was at p - 1, so place 10 shows the old ninth entry: 2000, weapon
        // 2, rank 2.
        EXPECT_EQ(Score(0, p), 10000 - 1000 * (p - 2));
        EXPECT_EQ(WeaponAt(0, p), (p - 2) % 3);
        EXPECT_EQ(RankAt(0, p), 12 - p);
    }
    // The other stages are untouched.
    for (int t = 1; t < 3; ++t) EXPECT_EQ(Score(t, 1), 10000);
}

TEST_F(RankingInsert, NotEnteredLeavesTheTableUnchanged) {
    int32_t before[90];
    std::copy(std::begin(RankingTable), std::end(RankingTable), before);
    // 1000 only ties with tenth place, and a tie goes below, which is off the table.
    EXPECT_EQ(InsertRanking(2, 1000), 0);
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(RankingTable)));
}

TEST_F(RankingInsert, PlaceTenReplacesOnlyTheLastPlace) {
    EXPECT_EQ(InsertRanking(2, 1001), 10);
    EXPECT_EQ(Score(2, 9), 2000);
    EXPECT_EQ(Score(2, 10), 1001);
    EXPECT_EQ(WeaponAt(2, 10), 2);
    EXPECT_EQ(RankAt(2, 10), 77);
    EXPECT_EQ(WeaponAt(2, 9), 2);  // place 9's own weapon
    EXPECT_EQ(RankAt(2, 9), 2);
}

TEST_F(RankingInsert, StoresTheLowThirtyTwoBitsOfAWideScore) {
    EXPECT_EQ(InsertRanking(0, 2147483648LL), 1);
    // The score is ranked at 64 bits but kept in an int32_t, so 2^31 wins first place and reads
    // back negative.
    EXPECT_EQ(Score(0, 1), INT32_MIN);
}

}  // namespace
