// Slot records and the routines every object uses, the direction tables,
// the random generator, the glyph lookup and the ranking insert.
#pragma once

#include <cstdint>

#include "sprsystem_slots.h"

struct SlotRecord {
    uint8_t InUse;
    int32_t Kind;
    int32_t Power;
    int32_t Age;
    int32_t FixX, FixY;
    int32_t VelX, VelY;
    int32_t AccX, AccY;
    int32_t Speed, Dir;
    int32_t SpeedDelta, DirDelta;
    uint8_t Flag;
    int32_t Life;
    int32_t HitPercent;
    uint8_t CullOffscreen;
};

constexpr int ShapeTotal = 600;

extern SlotRecord SlotRecords[SlotTotal];

// Direction tables (1024 units per turn, values scaled by 1024).
extern int16_t SinTable[1024];
extern int16_t CosTable[1024];
// The random generator's state; 0 at start-up, never reseeded.
extern uint32_t RandomSeed;

void BuildDirTables();
int32_t WrapDir(int32_t a);
int32_t SinMul(int32_t dir, int32_t r);
int32_t CosMul(int32_t dir, int32_t r);
int32_t VectorDir(int32_t dx, int32_t dy);
int32_t VectorLength(int32_t dx, int32_t dy);
int32_t TruncSqrt(double x);
int32_t Rnd(int32_t range, int32_t base);
int32_t TowardZero(int32_t value, int32_t step);
double ScaleTo(double a, double b, double c);

// Slot routines.
void SpawnSlot(int32_t slot, int32_t x, int32_t y);
void PlaceSlot(int32_t slot, int32_t x, int32_t y);
void CentreSlot(int32_t slot);
void SetSlotPolar(int32_t slot, int32_t speed, int32_t dir);
void SetSlotVelocity(int32_t slot, int32_t vx, int32_t vy);
void SetSlotAccel(int32_t slot, int32_t ax, int32_t ay);
void SetSlotPolarAccel(int32_t slot, int32_t dspeed, int32_t ddir);
void StopSlot(int32_t slot);
void FreeSlot(int32_t slot);
void FreeSlots(int32_t first, int32_t count);
void MoveSlot(int32_t slot);
void AccelSlot(int32_t slot);
void CullSlot(int32_t slot);
void CullSlotOpenTop(int32_t slot);
void ShowSlotByFlag(int32_t slot);
void TickSlotLife(int32_t slot);
int32_t SlotCentreX(int32_t slot);
int32_t SlotCentreY(int32_t slot);
int32_t SlotAim(int32_t from, int32_t to);
int32_t SlotDistance(int32_t a, int32_t b);
int32_t FindFreeSlot(int32_t first, int32_t last);
int32_t FindFreeSlotDown(int32_t first, int32_t last);
int32_t NextUsedSlot(int32_t from, int32_t last);
int32_t HitBox(int32_t slot, int32_t first, int32_t last);
int32_t HitCircle(int32_t slot, int32_t first, int32_t last);
int32_t GrazeCheck(int32_t slot, int32_t other, int32_t innerPercent, int32_t outerPercent);

// Defines the 316 shapes of the atlas on the five sheets.
void DefineShapes();
// The shape of the character at 1-based position `pos` of `text`.
int32_t GlyphShape(const char* text, int32_t pos);

// The three top-ten tables, one per start stage, one after the other.  Table
// t starts at RankingTableSize * t and holds the 10 scores from the first
// place down, then the 10 weapons, then the 10 rank values of those places.
constexpr int32_t RankingTables = 3;
constexpr int32_t RankingPlaces = 10;
constexpr int32_t RankingScoreColumn = 0;
constexpr int32_t RankingWeaponColumn = 10;
constexpr int32_t RankingRankColumn = 20;
constexpr int32_t RankingTableSize = 30;
constexpr int32_t RankingValues = RankingTables * RankingTableSize;
extern int32_t RankingTable[RankingValues];
void FillDefaultRanking();
int32_t InsertRanking(int32_t table, int64_t score);
// The same rule on any copy of the tables, with the weapon and rank value
// given: used to enter a session's scores again into tables read back.
int32_t InsertIntoRanking(int32_t tables[90], int32_t table, int64_t score, int32_t weapon,
                          int32_t rank);
