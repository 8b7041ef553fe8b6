// Game variables, statistics, the difficulty rank, the constant tables of
// play and the state-entry routines.
#pragma once

#include <cstdint>

extern int32_t StartStage, Weapon;
extern bool PlayerAlive;
extern int32_t PlayerLife, Score, ItemStock, ItemStockPrev, BombCost;
extern bool HyperMode;
extern int32_t Gauge, BarrierTimer, Rank, InvulnTimer, PlayFrames, OptionAngle, LockTarget;
extern int32_t PlayerBank, ScrollBoost, CancelTimer, FreezeTimer, PopupCursor;
extern int32_t GameOverTimer, RankInPlace;
// Statistics: set to 0 by a new game, only ever incremented.
extern int32_t HyperFrames, ItemsDropped, Kills, BarriersRaised, BarrierHits, ShotHits;
extern int32_t ItemsCollected, ShotsFired, GrazeCount;

struct BulletKind {
    int16_t IShape;
    int8_t FirstFrame;
    int8_t LastFrame;
    uint8_t PingPong;
    uint8_t DirFrames;
    int32_t HitPercent;
};
extern BulletKind BulletKinds[3];
extern int32_t SpawnModes[3];

void FillPlayTables();
void UpdateRank();

void StateEntry(int32_t state);
void InitTitle();
void SetupTitle();
void InitRanking();
void InitWeaponSelect();
void SetupWeaponSelect();
void ResetGame();
void SetupPlay();
