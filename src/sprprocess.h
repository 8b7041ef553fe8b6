// The processes of every state: play objects, title, ranking screen,
// weapon select, sprite text and the HUD.
#pragma once

#include <cstdint>

#include "SyokikaUnit_vars.h"
#include "sprsystem_slots.h"

// The processes' variables (the list is SyokikaUnit_vars.h): the firing
// enemy's place, the sprite text's pen, the menus' cursor and decision, the
// title's credit line.
#define DECLARE_PROCESS_VARIABLE(type, name) extern type name;
PROCESS_VARIABLES(DECLARE_PROCESS_VARIABLE)
#undef DECLARE_PROCESS_VARIABLE

// Enemy records, one beside each enemy slot.
struct EnemyRecord {
    int32_t Hp;
    int32_t ShotSpeed;
    int32_t ShotSpeedRange;
    int32_t ShotDir;
    int32_t ShotDirStep;
    int32_t ItemValue;
    uint8_t Banks;
    int32_t BankShape;
    int32_t Work[10];
};
// Names of the working values the enemy types use.
enum EnemyWork { FireRate = 0, FireClock = 1, Burst = 2, FirePeriod = 3, SwayStep = 5, SwayPhase = 6 };

extern EnemyRecord EnemyRecords[EnemySlots.Count()];
// The record beside an enemy slot.
inline EnemyRecord& Record(int32_t enemySlot) { return EnemyRecords[enemySlot - EnemySlots.first]; }

// Sprite text and menus.
extern const char CreditText[];
int32_t DrawText(int32_t firstSlot, const char* text, bool centre);
// Writes `count` characters cut cyclically from `source` into `out`
// (which holds at least count + 1 bytes) and returns `out`.
char* MarqueeText(const char* source, int32_t offset, int32_t count, char* out);
void MenuInput(int32_t maxX, int32_t maxY);
void HideSlots(int32_t from, int32_t last);

// Per-state processes.
void TitleProcess();
void RankingProcess();
void WeaponSelectProcess();
void HudProcess();

// Play.
void PlayTick();
void PlayerProcess();
void MovePlayer(int32_t dx, int32_t dy, int32_t speed);
void SpawnAfterimage();
void AfterimageProcess();
void AddInvuln(int32_t n);
void ShieldProcess();
void FireShots();
void ShotProcess();
void FireBomb();
void LockOnAim();
void SpawnEnemy(int32_t type, int32_t x, int32_t y);
void EnemyProcess();
int32_t EnemyBank(int32_t slot);
void CheckEnemyDestroyed(int32_t slot);
void DestroyAllEnemies();
void DropItems(int32_t x, int32_t y, int32_t n);
void BulletProcess();
void FreezeBullets();
void CancelBullets();
void SpawnStockPopup(int32_t x, int32_t y);
void PopupProcess();
void ShotCollisions();
void BarrierCollisions();
void PlayerCollisions();
void HyperCollisions();
void BumpCollisions();
void DamagePlayer();
void PowerProcess();
void EffectProcess();
void ClearEffects();
void SpawnHitSpark(int32_t x, int32_t y);
void SpawnExplosion(int32_t x, int32_t y);
void SpawnDebris(int32_t x, int32_t y, int32_t n);
void SpawnBarrierSpark(int32_t x, int32_t y);
void SpawnBarrierBurst();
void SpawnHyperFlash();
void SpawnHyperRing();
void SpawnGrazeSpark(int32_t x, int32_t y, int32_t n);
void SpawnPlayerBurst();
void StarProcess();
