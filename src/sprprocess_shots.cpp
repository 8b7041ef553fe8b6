// The player's volleys, their flight, the bomb and the LOCK ON aim.
#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

namespace {

// Launches and steps the player's shots, which share the ShotSlots range and are told apart by
// Kind. FireShots adds a volley of two option shots and one main shot, FireBomb replaces the whole
// range with 32 shards, and ShotProcess moves whatever is there. LockOnAim keeps LockTarget and
// swings OptionAngle, which the option shots read at launch, so it has to run before the volley is
// fired.
void SetLoop(int32_t slot, int32_t shape, int32_t lastFrame) {
    Reg(slot).IShape = shape;
    Reg(slot).FirstFrame = 0;
    Reg(slot).LastFrame = lastFrame;
    Reg(slot).PingPong = false;
}

// Each weapon gives the option shots their own flight.
void SetOptionShotFlight(int32_t slot, int32_t i) {
    if (Weapon == 0) {
        SetSlotPolar(slot, 6000, (OptionAngle + 512 * i) & 1023);
    } else if (Weapon == 1) {
        // Mirrors the two shots about 768, straight up. With OptionAngle 40 they start at 728 and
        // 808 and turn by -10 and +10 per tick.
        const int32_t s = 2 * i - 1;
        SetSlotPolar(slot, 3000, 768 + s * OptionAngle);
        SetSlotPolarAccel(slot, 30, s * (OptionAngle / 4));
    } else if (Weapon == 2) {
        // Starts at rest toward where the target was at launch.
        const int32_t dir = (LockTarget != -1) ? WrapDir(SlotAim(slot, LockTarget)) : 768;
        SetSlotPolar(slot, 0, dir);
        SetSlotPolarAccel(slot, 500, 0);
    }
}

void FireOptionShot(int32_t slot, int32_t i) {
    const int32_t option = OptionSlot(i);
    // Has to come first: SpawnSlot clears speed and direction, and the LOCK ON aim is measured
    // from the slot's new position.
    SpawnSlot(slot, Reg(option).X + 8, Reg(option).Y + 8);
    SetOptionShotFlight(slot, i);
    SetLoop(slot, 171 + 10 * i, 9);
    SlotRecords[slot].Kind = 2;
    SlotRecords[slot].Power = 20;
}

void FireMainShot(int32_t slot) {
    SpawnSlot(slot, Reg(ShipSlot).X + 16, Reg(ShipSlot).Y);
    SetSlotVelocity(slot, 0, -12000);
    // The picture steps with the volleys fired: 168, 169, 170, 169, 168, 167, ...
    int32_t t = (ShotsFired / 3) % 6;
    // Folds 4 and 5 back to 2 and 1, so the picture moves by one step at a time.
    if (t > 3) t = 6 - t;
    SetLoop(slot, 167 + t, 0);
    SlotRecords[slot].Kind = 1;
    SlotRecords[slot].Power = 20;
}

void SpawnShard(int32_t i, int32_t cx, int32_t cy) {
    const int32_t slot = ShotSlots.first + i;
    const int32_t s = (i < 16) ? -1 : 1;
    // 32 steps of 64 go round twice, so two shards share a place and leave it along opposite
    // tangents: 1 and 17 both sit at 64 and head for 832 and 320.
    const int32_t d = WrapDir(64 * i);
    SpawnSlot(slot, cx + CosMul(d, 45), cy + SinMul(d, 45));
    SetSlotPolar(slot, 4000, WrapDir(d + 256 * s));
    SetSlotPolarAccel(slot, 250, 12 * s);
    SetLoop(slot, 231, 7);
    // One frame early: this tick's shot step advances it before the first draw.
    Reg(slot).Frame = (i & 7) - 1;
    // Kind 3 makes ShotProcess count Life down instead of culling, so a shard may leave the field
    // and return.
    SlotRecords[slot].Kind = 3;
    SlotRecords[slot].Power = 70;
    SlotRecords[slot].Life = 200;
}

}  // namespace

void FireShots() {
    const int32_t a = FindFreeSlot(ShotSlots.first, ShotSlots.last);
    if (a == -1) return;
    // Finding a slot does not claim it, so the search continues past the last find. All three are
    // found before anything is spawned: a volley is complete or not fired.
    const int32_t b = FindFreeSlot(a + 1, ShotSlots.last);
    if (b == -1) return;
    const int32_t c = FindFreeSlot(b + 1, ShotSlots.last);
    if (c == -1) return;
    ShotsFired += 3;
    FireOptionShot(a, 0);
    FireOptionShot(b, 1);
    FireMainShot(c);
}

void ShotProcess() {
    for (int32_t s = NextUsedSlot(ShotSlots.first, ShotSlots.last); s != -1; s = NextUsedSlot(s + 1, ShotSlots.last)) {
        MoveSlot(s);
        if (SlotRecords[s].Kind == 3) TickSlotLife(s);
        else CullSlot(s);
        AccelSlot(s);
        Sprites->AnimateSlot(s);
    }
}

void LockOnAim() {
    // A lock is held while its slot is in use, even if another enemy comes nearer.
    if (LockTarget != -1 && !SlotRecords[LockTarget].InUse) LockTarget = -1;
    if (LockTarget == -1) {
        int32_t best = 20000;
        for (int32_t e = NextUsedSlot(EnemySlots.first, EnemySlots.last); e != -1; e = NextUsedSlot(e + 1, EnemySlots.last)) {
            const int32_t d = SlotDistance(e, ShipSlot);
            if (d < best) {
                best = d;
                LockTarget = e;
            }
        }
    }
    if (LockTarget == -1) return;
    // Swing until the options flank the line from the ship to the target.
    const int32_t t = SlotAim(ShipSlot, LockTarget);
    // Offset so that 512 means aligned. With t at -200 and OptionAngle 550 this is 494, so the
    // angle steps to 558 and then 566, where 510 is near enough.
    const int32_t diff = WrapDir(OptionAngle + 768 - t);
    // The division leaves a dead zone of 7 units either way, which stops steps of 8 from swinging
    // back and forth.
    if ((diff - 512) / 8 != 0)
        OptionAngle = (diff < 512) ? WrapDir(OptionAngle + 8) : WrapDir(OptionAngle - 8);
}

void FireBomb() {
    if (ItemStock < BombCost) return;
    ScrollBoost += 20000;
    ItemStock -= BombCost;
    // A bomb never starts hyper mode.
    if (ItemStock == 1000) ItemStock = 999;
    // Raised after paying, so it applies to the next bomb: at Rank 1 it grows by 11 * 3 / 2 + 300
    // = 316.
    BombCost += (Rank + 10) * 3 / 2 + 300;
    ClearEffects();
    CancelTimer += 50;
    SoundRequest[SoundBomb] = 1;
    // SpawnShard takes the first 32 slots without looking for free ones, so the old shots go
    // first, and the range must hold at least 32.
    FreeSlots(ShotSlots.first, ShotSlots.Count());
    const int32_t cx = SlotCentreX(ShipSlot) - 8;
    const int32_t cy = SlotCentreY(ShipSlot) - 8;
    for (int32_t i = 0; i <= 31; ++i) SpawnShard(i, cx, cy);
}
