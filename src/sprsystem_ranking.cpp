// The three top-ten tables in memory: defaults and the insertion of a new
// score.  Table t holds 10 scores, then 10 weapons, then 10 rank values.
#include "SyokikaUnit.h"
#include "sprsystem.h"

int32_t RankingTable[90];

namespace {

constexpr int32_t TableSize = 30;
constexpr int32_t Places = 10;
constexpr int32_t WeaponColumn = 10;
constexpr int32_t RankColumn = 20;

}  // namespace

void FillDefaultRanking() {
    for (int32_t t = 0; t < 3; ++t) {
        int32_t* table = &RankingTable[TableSize * t];
        for (int32_t i = 0; i < Places; ++i) {
            table[i] = 10000 - 1000 * i;
            table[WeaponColumn + i] = i % 3;
            table[RankColumn + i] = Places - i;
        }
    }
}

int32_t InsertRanking(int32_t tableIndex, int64_t score) {
    return InsertIntoRanking(RankingTable, tableIndex, score, Weapon, Rank);
}

int32_t InsertIntoRanking(int32_t tables[90], int32_t tableIndex, int64_t score, int32_t weapon,
                          int32_t rank) {
    int32_t* table = &tables[TableSize * tableIndex];
    // Strictly less: an equal score goes below the one already there.
    int32_t at = 0;
    while (at < Places && static_cast<int64_t>(table[at]) >= score) ++at;
    if (at == Places) return 0;

    // From the bottom up, so nothing is overwritten before it is moved;
    // the tenth place falls off.
    for (int32_t i = Places - 1; i > at; --i) {
        table[i] = table[i - 1];
        table[WeaponColumn + i] = table[WeaponColumn + i - 1];
        table[RankColumn + i] = table[RankColumn + i - 1];
    }
    table[at] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(score)));
    table[WeaponColumn + at] = weapon;
    table[RankColumn + at] = rank;
    return at + 1;
}
