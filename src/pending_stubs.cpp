// Weak placeholders so that the program links while units are being written.
// Each real definition replaces its placeholder; this file goes away when all exist.
#include "sprprocess.h"
#include "EnemyMove01.h"
#include "sprsystem.h"
#include "template.h"

// Supplies do-nothing weak definitions of process, fire-pattern and form routines, plus zeroed
// menu, text and enemy data, so that references to them resolve at link time. The linker takes an
// ordinary definition of the same symbol over a weak one and reports no duplicate. This holds
// between object files; a unit packed in a static library may not be pulled in at all once a weak
// definition has satisfied the reference. C++ symbol names include the parameter types, so each
// signature must match its real definition exactly.
__attribute__((weak)) int32_t DrawText(int32_t, const char*, bool) { return 0; }
// Returns the caller's buffer untouched, so the text in it is whatever the caller put there
// before.
__attribute__((weak)) char* MarqueeText(const char*, int32_t, int32_t, char* out) { return out; }
__attribute__((weak)) void MenuInput(int32_t, int32_t) {  }
__attribute__((weak)) void HideSlots(int32_t, int32_t) {  }
__attribute__((weak)) void TitleProcess() {  }
__attribute__((weak)) void RankingProcess() {  }
__attribute__((weak)) void WeaponSelectProcess() {  }
__attribute__((weak)) void HudProcess() {  }
__attribute__((weak)) void PlayTick() {  }
__attribute__((weak)) void PlayerProcess() {  }
__attribute__((weak)) void MovePlayer(int32_t, int32_t, int32_t) {  }
__attribute__((weak)) void SpawnAfterimage() {  }
__attribute__((weak)) void AfterimageProcess() {  }
__attribute__((weak)) void AddInvuln(int32_t) {  }
__attribute__((weak)) void ShieldProcess() {  }
__attribute__((weak)) void FireShots() {  }
__attribute__((weak)) void ShotProcess() {  }
__attribute__((weak)) void FireBomb() {  }
__attribute__((weak)) void LockOnAim() {  }
__attribute__((weak)) void SpawnEnemy(int32_t, int32_t, int32_t) {  }
__attribute__((weak)) void EnemyProcess() {  }
__attribute__((weak)) int32_t EnemyBank(int32_t) { return 0; }
// ShotCollisions and BarrierCollisions call this straight after lowering Hp, so with this body an
// enemy stays in its slot even with Hp at or below 0.
__attribute__((weak)) void CheckEnemyDestroyed(int32_t) {  }
__attribute__((weak)) void DestroyAllEnemies() {  }
__attribute__((weak)) void DropItems(int32_t, int32_t, int32_t) {  }
__attribute__((weak)) void BulletProcess() {  }
__attribute__((weak)) void FreezeBullets() {  }
__attribute__((weak)) void CancelBullets() {  }
__attribute__((weak)) void SpawnStockPopup(int32_t, int32_t) {  }
__attribute__((weak)) void PopupProcess() {  }
__attribute__((weak)) void ShotCollisions() {  }
__attribute__((weak)) void BarrierCollisions() {  }
__attribute__((weak)) void PlayerCollisions() {  }
__attribute__((weak)) void HyperCollisions() {  }
__attribute__((weak)) void BumpCollisions() {  }
__attribute__((weak)) void DamagePlayer() {  }
__attribute__((weak)) void PowerProcess() {  }
__attribute__((weak)) void EffectProcess() {  }
__attribute__((weak)) void ClearEffects() {  }
__attribute__((weak)) void SpawnHitSpark(int32_t, int32_t) {  }
__attribute__((weak)) void SpawnExplosion(int32_t, int32_t) {  }
__attribute__((weak)) void SpawnDebris(int32_t, int32_t, int32_t) {  }
__attribute__((weak)) void SpawnBarrierSpark(int32_t, int32_t) {  }
__attribute__((weak)) void SpawnBarrierBurst() {  }
__attribute__((weak)) void SpawnHyperFlash() {  }
__attribute__((weak)) void SpawnHyperRing() {  }
__attribute__((weak)) void SpawnGrazeSpark(int32_t, int32_t, int32_t) {  }
__attribute__((weak)) void SpawnPlayerBurst() {  }
__attribute__((weak)) void StarProcess() {  }
__attribute__((weak)) void EnemyMove(int32_t) {  }
__attribute__((weak)) void EnemyMove1(int32_t) {  }
__attribute__((weak)) void EnemyMove2(int32_t) {  }
__attribute__((weak)) void EnemyMove3(int32_t) {  }
// The parameters need no names, but their number counts: seven for FireBullet, nine for FireLine
// and eight for FireRing, as in EnemyMove01.h.
__attribute__((weak)) void FireBullet(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {  }
__attribute__((weak)) void FireLine(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {  }
__attribute__((weak)) void FireRing(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {  }
__attribute__((weak)) int32_t InsertRanking(int32_t, int64_t) { return 0; }
__attribute__((weak)) void FillDefaultRanking() {}
__attribute__((weak)) void TForm1::DataLoad() {}
__attribute__((weak)) void TForm1::DataSave() {}
__attribute__((weak)) void TForm1::LoadRanking() {}
// A const at namespace scope is internal by default; extern, here as in sprprocess.h, gives the
// array the external linkage a weak symbol needs.
__attribute__((weak)) extern const char CreditText[] = "vantorel                                   ";
__attribute__((weak)) int32_t TextX = 0;
__attribute__((weak)) int32_t TextY = 0;
__attribute__((weak)) int32_t MenuCursorX = 0;
__attribute__((weak)) int32_t MenuCursorY = 0;
__attribute__((weak)) int32_t MenuDecision = 0;
__attribute__((weak)) int32_t CreditScroll = 0;
// The 30 must equal EnemySlots.Count(), the bound declared in sprprocess.h, or the two
// declarations conflict and compilation stops. The empty braces zero each record.
__attribute__((weak)) EnemyRecord EnemyRecords[30] = {};
__attribute__((weak)) int32_t ShooterX = 0;
__attribute__((weak)) int32_t ShooterY = 0;
