// Effects without game function (sparks, explosions, debris, bursts) in
// the effect slots and the hyper flash of the ship group, and the falling
// star field.
#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

namespace {

// The looks and lifetime every effect sets after its spawn.  `period` is
// the number of ticks per animation frame; the effect lasts life + 1 ticks.
struct EffectLooks {
    int32_t shape, lastFrame, frame;
    bool pingPong;
    // The period must not be 0, because EffectProcess takes Age modulo this value.
    int32_t period, life;
};

void StartEffect(int32_t slot, int32_t x, int32_t y, const EffectLooks& k) {
    SpawnSlot(slot, x, y);
    Reg(slot).IShape = k.shape;
    Reg(slot).FirstFrame = 0;
    Reg(slot).LastFrame = k.lastFrame;
    Reg(slot).Frame = k.frame;
    Reg(slot).PingPong = k.pingPong;
    // Effects have no kind of their own, so the Kind field carries the animation period to
    // EffectProcess.
    SlotRecords[slot].Kind = k.period;
    SlotRecords[slot].Life = k.life;
}

// Pieces of one effect take neighbouring slots: searches start next to the
// previous piece, upward from the bottom or downward from the top.
int32_t NextLowest(int32_t previous) { return FindFreeSlot(previous + 1, EffectSlots.last); }
// A search over the whole range starts with EffectSlots.last + 1 here, or EffectSlots.first - 1 in
// NextLowest. Callers stop at -1 and must not pass it back as the previous slot.
int32_t NextHighest(int32_t previous) { return FindFreeSlotDown(EffectSlots.first, previous - 1); }

int32_t ShipCentreX() { return SlotCentreX(ShipSlot); }
int32_t ShipCentreY() { return SlotCentreY(ShipSlot); }

}  // namespace

void EffectProcess() {
    for (int32_t s = NextUsedSlot(EffectSlots.first, EffectSlots.last); s != -1; s = NextUsedSlot(s + 1, EffectSlots.last)) {
        SlotRecord& r = SlotRecords[s];
        MoveSlot(s);
        AccelSlot(s);
        if (r.Age % r.Kind == 0) Sprites->AnimateSlot(s);
        TickSlotLife(s);
        // Integer division truncates, so 4000 goes to 3760, then 3534, and a small positive speed
        // still reaches 0.
        r.Speed = r.Speed * 94 / 100;  // polar motion slows by 6 % per tick
    }
}

void ClearEffects() { FreeSlots(EffectSlots.first, EffectSlots.Count()); }

void SpawnHitSpark(int32_t x, int32_t y) {
    const int32_t slot = NextHighest(EffectSlots.last + 1);
    if (slot == -1) return;
    // x and y are the centre of the spark; taking off 16 gives the corner the slot is placed by.
    StartEffect(slot, x - 16, y - 16, {249, 11, 0, false, 1, 12});
}

void SpawnExplosion(int32_t x, int32_t y) {
    const int32_t slot = NextLowest(EffectSlots.first - 1);
    if (slot == -1) return;
    StartEffect(slot, x - 32, y - 32, {277, 10, 0, false, 2, 22});
}

void SpawnDebris(int32_t x, int32_t y, int32_t n) {
    int32_t slot = EffectSlots.last + 1;
    for (int32_t k = 0; k < n; ++k) {
        slot = NextHighest(slot);
        if (slot == -1) return;
        // Each random value is drawn in its own statement to fix the order of the draws, which an
        // argument list would not.
        const int32_t dir = Rnd(1024, 0);
        const int32_t speed = Rnd(6000, 4000);
        const int32_t shape = 262 + 4 * Rnd(4, 0);
        const int32_t frame = Rnd(3, 0);
        const int32_t period = Rnd(2, 3);
        // Gives 10 to 29, so pieces of one burst go out at different times, after 11 to 30 ticks.
        const int32_t life = Rnd(20, 10);
        StartEffect(slot, x - 8, y - 8, {shape, 3, frame, false, period, life});
        SetSlotPolar(slot, speed, dir);
    }
}

void SpawnBarrierSpark(int32_t x, int32_t y) {
    const int32_t slot = NextHighest(EffectSlots.last + 1);
    if (slot == -1) return;
    // A life of 0 shows the spark for one tick; BarrierCollisions spawns a new one on even frames
    // while contact lasts.
    StartEffect(slot, x - 24, y - 24, {290 + Rnd(4, 0), 3, 0, false, 5, 0});
}

void SpawnBarrierBurst() {
    // Requested before the slot search, so the sound comes even when no effect slot is free.
    SoundRequest[SoundBarrierUp] = 1;
    int32_t slot = EffectSlots.first - 1;
    for (int32_t j = 0; j <= 15; ++j) {
        slot = NextLowest(slot);
        if (slot == -1) return;
        // Pieces 0 to 7 leave the first option and 8 to 15 the second. A full turn is 1024, so
        // steps of 128 give eight directions, and WrapDir brings piece 8 from 1024 back to 0.
        const int32_t option = OptionSlot(j / 8);
        StartEffect(slot, SlotCentreX(option) - 16, SlotCentreY(option) - 16,
                    {294 + (j & 3), 0, 0, false, 1, 35});
        SetSlotPolar(slot, 12000, WrapDir(128 * j));
    }
}

void SpawnHyperFlash() {
    // The flash has a fixed slot outside the effect slots, so it needs no search and ClearEffects
    // does not remove it.
    StartEffect(HyperFlashSlot, ShipCentreX() - 64, ShipCentreY() - 64, {306, 0, 0, false, 1, 8});
    int32_t slot = EffectSlots.first - 1;
    for (int32_t k = 0; k < 20; ++k) {
        slot = NextLowest(slot);
        if (slot == -1) return;
        const int32_t dir = Rnd(1024, 0);
        const int32_t speed = Rnd(8000, 8000);
        const int32_t shape = Rnd(5, 298);
        const int32_t frame = Rnd(2, 0);
        const int32_t period = Rnd(3, 2);
        const int32_t life = Rnd(25, 25);
        StartEffect(slot, ShipCentreX() - 16, ShipCentreY() - 16, {shape, 2, frame, true, period, life});
        SetSlotPolar(slot, speed, dir);
    }
}

void SpawnHyperRing() {
    int32_t slot = EffectSlots.first - 1;
    for (int32_t j = 0; j <= 15; ++j) {
        slot = NextLowest(slot);
        if (slot == -1) return;
        const int32_t a = 64 * j;
        StartEffect(slot, ShipCentreX() - 16 + CosMul(a, 40), ShipCentreY() - 16 + SinMul(a, 40),
                    {297, 7, 0, false, 5, 39});
        // Uses a plain velocity because EffectProcess slows only polar motion. The ring spreads
        // outward while the acceleration bends it downward; 8 frames of 5 ticks fill its 40 ticks.
        SetSlotVelocity(slot, CosMul(a, 4000), SinMul(a, 4000));
        SetSlotAccel(slot, 0, 300);
    }
}

void SpawnGrazeSpark(int32_t x, int32_t y, int32_t n) {
    const int32_t slot = NextLowest(EffectSlots.first - 1);
    if (slot == -1) return;
    const int32_t a = Rnd(1024, 0);
    const int32_t r = Rnd(6, 0);
    const int32_t b = Rnd(1024, 0);
    // n is the number of grazes already counted this tick, so later sparks fly faster: 4000 to
    // 5599 for n = 0, 4800 to 7199 for n = 10.
    const int32_t s = Rnd(8 * n * n + 1600, 80 * n + 4000);
    StartEffect(slot, x - 4 + CosMul(a, r), y - 4 + SinMul(a, r), {306, 14, 0, false, 1, 14});
    SetSlotVelocity(slot, CosMul(b, s), SinMul(b, s));
    SetSlotAccel(slot, 0, 500);
}

void SpawnPlayerBurst() {
    // The ship's slot is free by now but keeps its last position.
    SpawnExplosion(ShipCentreX(), ShipCentreY());
    // The search starts again from the bottom and passes over the slot the explosion has just
    // taken.
    int32_t slot = EffectSlots.first - 1;
    for (int32_t k = 0; k < 32; ++k) {
        slot = NextLowest(slot);
        if (slot == -1) return;
        const int32_t a = Rnd(1024, 0);
        const int32_t r = Rnd(32, 0);
        const int32_t s = Rnd(13000, 2000);
        const int32_t period = Rnd(3, 1);
        // The life fits one run of the 12 frames: a period of 2 gives a life of 23, which is 24
        // ticks.
        StartEffect(slot, ShipCentreX() - 8 + CosMul(a, r), ShipCentreY() - 8 + SinMul(a, r),
                    {321, 11, 0, false, period, 12 * period - 1});
        SetSlotVelocity(slot, CosMul(a, s), SinMul(a, s));
        SetSlotAccel(slot, 0, 300);
    }
}

void StarProcess() {
    if (ScrollBoost > 0) {
        ScrollBoost -= 200;
        // Stops at 0 so that the boost never drives the stars upward: 500 goes to 300, 100, then
        // 0.
        if (ScrollBoost < 0) ScrollBoost = 0;
    }
    for (int32_t s = StarSlots.first; s <= StarSlots.last; ++s) {
        // Added before MoveSlot so that the shift counts in this tick, on top of the star's own
        // speed.
        SlotRecords[s].FixY += ScrollBoost;
        MoveSlot(s);
        if (Reg(s).Y <= 480) continue;
        // Back at the top with a new column, speed and picture.
        const int32_t y = -Rnd(30, 8);
        const int32_t x = Rnd(472, 0);
        // The star is moved, not spawned again, so its slot stays in use throughout.
        PlaceSlot(s, x, y);
        SetSlotVelocity(s, 0, Rnd(2200, 300));
        Reg(s).IShape = Rnd(8, 128);
    }
}
