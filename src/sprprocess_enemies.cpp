// Enemies: spawning by type, the per-tick step, banking and destruction.
#include <algorithm>
#include <cmath>

#include "EnemyMove01.h"
#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

// Creates enemies in the EnemySlots range, steps them once per tick and pays out when they are
// destroyed. SpawnEnemy writes a set of defaults, then one setup routine per type overwrites some
// of them with values that grow with the play counters. EnemyProcess moves and culls an enemy,
// publishes its new centre in ShooterX and ShooterY, and only then runs EnemyMove. Zero Hp takes
// effect through CheckEnemyDestroyed, which gives the rewards and frees the slot.
EnemyRecord EnemyRecords[EnemySlots.Count()];
int32_t ShooterX = 0, ShooterY = 0;

namespace {

int32_t RandomSign() { return Rnd(2, 0) * 2 - 1; }

// Type 1 falls straight down and turns its aim a little with every bullet.
void SetupFaller(int32_t slot, EnemyRecord& r) {
    // Rnd(range, base) gives base up to base + range - 1, here in thousandths of a pixel per tick.
    // With ItemsDropped at 5000 the fall speed is 2000 to 2499; the cap is 4000.
    SetSlotVelocity(slot, 0, std::min(Rnd(ItemsDropped / 10, 2000), 4000));
    const int32_t m = std::max(48 - Rnd(BarriersRaised / 4, 0), 16);
    r.ShotDirStep = m * RandomSign();
    r.ShotSpeed = ShotsFired / 6 + 1500;
    r.Work[FireRate] = std::min(PlayFrames / 250 + 20, 800);
}

// Type 2 crosses from one side and fires lines up or down.
void SetupCrosser(int32_t slot, int32_t x, EnemyRecord& r) {
    int32_t v = std::min(Rnd(ItemsDropped / 7, 1500), 4500);
    if (x > 240) v = -v;
    SetSlotVelocity(slot, v, 0);
    // Gives 256, straight down, or 768, straight up, since y grows downwards.
    r.ShotDir = Rnd(2, 0) * 512 + 256;
    r.ShotSpeed = 1000;
    r.ShotSpeedRange = std::min(static_cast<int32_t>(std::trunc(ShotsFired / 3.5)), 3500);
    r.Work[FireRate] = std::min(Rnd(PlayFrames / 360, 10), 500);
    r.Work[FireClock] = Rnd(1000, 0);
    r.Work[Burst] = Rnd(static_cast<int32_t>(std::trunc(BarriersRaised / 3.0 + 0.5)), 1);
    r.Work[FirePeriod] = (r.Work[Burst] > 3) ? 3000 : r.Work[Burst] * 1000;
}

// Type 3 falls swaying from side to side and fires rings.
void SetupSwayer(int32_t slot, EnemyRecord& r) {
    SetSlotVelocity(slot, 0, std::min(Rnd(ItemsDropped / 7, 2000), 4500));
    // It may sway out at a side; it is culled only once below the field.
    SlotRecords[slot].CullOffscreen = 0;
    r.ShotSpeed = std::min(ShotsFired / 6 + 800, 5500);
    r.ShotDir = Rnd(1024, 0);
    // The base of 4 keeps the divisor below away from zero; with BarriersRaised at 0 the result is
    // 4 to 6.
    const int32_t burst =
        std::min(Rnd(static_cast<int32_t>(std::trunc(BarriersRaised / 3.0 + 3)), 4), 20);
    r.Work[Burst] = burst;
    int32_t f = PlayFrames / 250 + 20;
    // Tests the truncated quotient: with burst 4, an f of 1603 passes unchanged while 1604 is cut
    // to 1600.
    if (f / burst > 400) f = burst * 400;
    r.Work[FireRate] = f;
    r.Work[FireClock] = Rnd(burst * 1000, 0);
    r.Work[FirePeriod] = burst * 1000;
    const int32_t s = std::min(Rnd(ShotHits / 250 + 5, 5), 50);
    r.Work[SwayStep] = s * RandomSign();
    r.Work[SwayPhase] = Rnd(1024, 0);
}

}  // namespace

void SpawnEnemy(int32_t type, int32_t x, int32_t y) {
    const int32_t slot = FindFreeSlot(EnemySlots.first, EnemySlots.last);
    // With no free slot the spawn is dropped and the caller is not told.
    if (slot == -1) return;
    SpawnSlot(slot, x, y);
    Reg(slot).IShape = 353;
    SlotRecords[slot].Kind = type;
    SlotRecords[slot].HitPercent = 100;
    EnemyRecord& r = Record(slot);
    r.ItemValue = 0;
    r.Hp = std::min(Kills / 2 + 160, 350);
    r.ShotSpeed = 2000;
    r.ShotSpeedRange = 0;
    r.ShotDir = Rnd(1024, 0);
    r.ShotDirStep = 0;
    std::fill(std::begin(r.Work), std::end(r.Work), 0);
    r.Banks = 1;
    r.BankShape = 353;
    // Has to follow the defaults, which would otherwise wipe the type's own values.
    if (type == 1) SetupFaller(slot, r);
    else if (type == 2) SetupCrosser(slot, x, r);
    else if (type == 3) SetupSwayer(slot, r);
}

void EnemyProcess() {
    for (int32_t e = NextUsedSlot(EnemySlots.first, EnemySlots.last); e != -1; e = NextUsedSlot(e + 1, EnemySlots.last)) {
        MoveSlot(e);
        CullSlot(e);
        AccelSlot(e);
        ShooterX = SlotCentreX(e);
        ShooterY = SlotCentreY(e);
        EnemyMove(e);
        if (Record(e).Banks) Reg(e).IShape = Record(e).BankShape + EnemyBank(e);
    }
}

// Adds both kinds of horizontal motion and turns whole pixels per tick into a picture offset: 2500
// to the right gives -2, and anything below 1000 either way stays level.
int32_t EnemyBank(int32_t slot) {
    const SlotRecord& r = SlotRecords[slot];
    const int32_t v = CosMul(r.Dir, r.Speed) + r.VelX;
    return std::clamp(-v / 1000, -3, 3);
}

// Does not look at InUse, so a second call on a freed slot whose Hp is still below 1 would pay
// again.
void CheckEnemyDestroyed(int32_t slot) {
    EnemyRecord& r = Record(slot);
    if (r.Hp >= 1) return;
    const int32_t credit = Rank + 300;
    Gauge += HyperMode ? 2 * credit : credit;
    Kills += 1;
    const int32_t cx = SlotCentreX(slot), cy = SlotCentreY(slot);
    SpawnExplosion(cx, cy);
    SpawnDebris(cx, cy, Rnd(3, 6));
    DropItems(cx, cy, r.ItemValue / 15);
    FreeSlot(slot);
    SoundRequest[SoundEnemyDown] = 1;
}

void DestroyAllEnemies() {
    for (int32_t e = NextUsedSlot(EnemySlots.first, EnemySlots.last); e != -1; e = NextUsedSlot(e + 1, EnemySlots.last)) {
        // Sends the enemy through the normal destruction, so kills, gauge and items are credited.
        Record(e).Hp = 0;
        CheckEnemyDestroyed(e);
    }
}
