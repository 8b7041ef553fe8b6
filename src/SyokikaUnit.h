// Game variables, statistics, the difficulty rank, the constant tables of
// play and the state-entry routines.
#pragma once

#include <cstdint>

#include "SyokikaUnit_vars.h"

// The game variables and statistics (the list is SyokikaUnit_vars.h).
#define DECLARE_GAME_VARIABLE(type, name) extern type name;
SYOKIKA_VARIABLES(DECLARE_GAME_VARIABLE)
#undef DECLARE_GAME_VARIABLE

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
