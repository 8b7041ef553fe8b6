// The three top-ten tables in memory: defaults and the insertion of a new
// score.  Table t holds 10 scores, then 10 weapons, then 10 rank values.
#include "SyokikaUnit.h"
#include "sprsystem.h"

int32_t RankingTable[RankingValues];

void FillDefaultRanking() {
    for (int32_t t = 0; t < RankingTables; ++t) {
        int32_t* table = &RankingTable[RankingTableSize * t];
        for (int32_t i = 0; i < RankingPlaces; ++i) {
            table[RankingScoreColumn + i] = 10000 - 1000 * i;
            table[RankingWeaponColumn + i] = i % 3;
            table[RankingRankColumn + i] = RankingPlaces - i;
        }
    }
}

int32_t InsertRanking(int32_t tableIndex, int64_t score) {
    return InsertIntoRanking(RankingTable, tableIndex, score, Weapon, Rank);
}

int32_t InsertIntoRanking(int32_t tables[90], int32_t tableIndex, int64_t score, int32_t weapon,
                          int32_t rank) {
    int32_t* table = &tables[RankingTableSize * tableIndex];
    // Strictly less: an equal score goes below the one already there.
    int32_t at = 0;
    while (at < RankingPlaces && static_cast<int64_t>(table[at]) >= score) ++at;
    if (at == RankingPlaces) return 0;

    // From the bottom up, so nothing is overwritten before it is moved;
    // the tenth place falls off.
    for (int32_t i = RankingPlaces - 1; i > at; --i) {
        table[i] = table[i - 1];
        table[RankingWeaponColumn + i] = table[RankingWeaponColumn + i - 1];
        table[RankingRankColumn + i] = table[RankingRankColumn + i - 1];
    }
    table[at] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(score)));
    table[RankingWeaponColumn + at] = weapon;
    table[RankingRankColumn + at] = rank;
    return at + 1;
}
