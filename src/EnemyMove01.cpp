// The enemies' fire patterns and the bullet spawners they use.
#include "EnemyMove01.h"

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

// Runs one step of an enemy's fire pattern, chosen by its slot's Kind; other kinds do nothing.
// Each pattern adds FireRate to FireClock in the enemy's Work array and shoots at most once per
// call when the clock passes its limit, so timing and aim persist between calls. Lines and rings
// are built from single FireBullet calls, which claim a free slot and fill it in.
void EnemyMove(int32_t slot) {
    switch (SlotRecords[slot].Kind) {
    case 1: EnemyMove1(slot); break;
    case 2: EnemyMove2(slot); break;
    case 3: EnemyMove3(slot); break;
    default: break;
    }
}

// Single bullets on a turning aim.
void EnemyMove1(int32_t slot) {
    EnemyRecord& r = Record(slot);
    r.Work[FireClock] += r.Work[FireRate];
    // The excess is carried over, which keeps the average rate: at a FireRate of 300 the clock
    // reaches 1200 on the fourth call, fires and keeps 200.
    if (r.Work[FireClock] > 1000) {
        r.Work[FireClock] -= 1000;
        // Turned before firing, so even the first bullet is one step away from the starting
        // ShotDir.
        r.ShotDir = WrapDir(r.ShotDir + r.ShotDirStep);
        FireBullet(1, ShooterX, ShooterY, r.ShotDir, r.ShotSpeed, 0, 0);
    }
}

// Lines of bullets up or down, each slower than the one before.
void EnemyMove2(int32_t slot) {
    EnemyRecord& r = Record(slot);
    r.Work[FireClock] += r.Work[FireRate];
    if (r.Work[FireClock] <= r.Work[FirePeriod]) return;
    // Keeps the excess and adds a random part scaled to a fifth of the period, so the gaps between
    // bursts vary.
    r.Work[FireClock] = Rnd(r.Work[FirePeriod] / 5, 0) + (r.Work[FireClock] - r.Work[FirePeriod]);
    const int32_t speed = Rnd(r.ShotSpeedRange, r.ShotSpeed);
    const int32_t slow = Rnd(10, 5);
    int32_t n = r.Work[Burst];
    int32_t spread = 0;
    if (n > 3) {
        // Drawn from the full Burst, before n is cut to 3: a larger Burst widens the scatter, not
        // the line.
        const int32_t offset = Rnd(n, 0);
        spread = offset * (Rnd(2, 0) * 2 - 1);
        n = 3;
    }
    // The step is a percentage of the first speed: 400 with slow 10 gives -40, so 400, 360, 320.
    FireLine(ShooterX, ShooterY, n, r.ShotDir + spread, speed, 0, (-speed * slow) / 100, 0, 0);
}

// Rings of bullets while swaying; the sideways speed follows the phase.
void EnemyMove3(int32_t slot) {
    EnemyRecord& r = Record(slot);
    SlotRecord& rec = SlotRecords[slot];
    if (Reg(slot).Y > 480) rec.CullOffscreen = 1;
    rec.VelX = CosMul(r.Work[SwayPhase], rec.VelY);
    r.Work[FireClock] += r.Work[FireRate];
    if (r.Work[FireClock] > r.Work[FirePeriod]) {
        r.Work[FireClock] -= r.Work[FirePeriod];
        const int32_t speed = Rnd(r.ShotSpeed / 10, r.ShotSpeed);
        Rnd(10, 5);  // drawn and unused, which keeps the random sequence as it is
        FireRing(ShooterX, ShooterY, r.Work[Burst], r.ShotDir, speed, 0, 0, 0);
    }
    r.Work[SwayPhase] = WrapDir(r.Work[SwayPhase] + r.Work[SwayStep]);
}

void FireBullet(int32_t kind, int32_t x, int32_t y, int32_t dir, int32_t speed, int32_t speedDelta,
                int32_t dirDelta) {
    const int32_t slot = FindFreeSlot(BulletSlots.first, BulletSlots.last);
    // With no free slot the bullet is dropped silently, and a line or ring just has a gap.
    if (slot == -1) return;
    SpawnSlot(slot, x, y);
    // Wrapped before the shape is chosen, since dir / 16 selects the picture: 256 gives step 16,
    // times DirFrames.
    dir = WrapDir(dir);
    const BulletKind& k = BulletKinds[kind];
    Reg(slot).IShape = k.IShape + k.DirFrames * (dir / 16);
    Reg(slot).FirstFrame = k.FirstFrame;
    Reg(slot).LastFrame = k.LastFrame;
    Reg(slot).PingPong = k.PingPong != 0;
    CentreSlot(slot);
    SetSlotPolar(slot, speed, dir);
    SetSlotPolarAccel(slot, speedDelta, dirDelta);
    SlotRecords[slot].Flag = 1;
    SlotRecords[slot].Kind = kind;
    SlotRecords[slot].HitPercent = k.HitPercent;
}

void FireLine(int32_t x, int32_t y, int32_t n, int32_t dir, int32_t speed, int32_t dirStep,
              int32_t speedStep, int32_t speedDelta, int32_t dirDelta) {
    for (int32_t k = 0; k < n; ++k) {
        FireBullet(1, x, y, dir, speed, speedDelta, dirDelta);
        speed += speedStep;
        dir = WrapDir(dir + dirStep);
    }
}

void FireRing(int32_t x, int32_t y, int32_t n, int32_t dir, int32_t speed, int32_t speedStep,
              int32_t speedDelta, int32_t dirDelta) {
    for (int32_t k = 0; k < n; ++k) {
        // A full turn is 1024, so 8 bullets stand 128 apart. Multiplying before dividing keeps
        // rounding from adding up: 3 bullets get 0, 341 and 682. With n at 0 the loop never
        // reaches the division.
        FireBullet(1, x, y, WrapDir(k * 1024 / n + dir), speed, speedDelta, dirDelta);
        speed += speedStep;
    }
}
