// Every contact of play: shots and barriers against enemies, the ship
// against bullets, items and enemy bodies, damage to the ship, and the
// power step (hyper mode, gauge, barrier, cancel and freeze timers).
#include <algorithm>

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

namespace {

constexpr int32_t GaugeFull = 10000;

// Shots that hit soon after leaving the ship earn up to twice the items.
int32_t ItemCreditByAge(int32_t age) {
    if (age <= 2) return 10;
    if (age <= 6) return 9;
    if (age <= 11) return 8;
    if (age <= 17) return 7;
    if (age <= 24) return 6;
    return 5;
}

void CollectItem() {
    ItemStock += 1;
    ItemsCollected += 1;
    SoundRequest[SoundItem] = 1;
}

void SetGaugeBar(int32_t shape, int32_t width) {
    Reg(GaugeBarSlot).IShape = shape;
    Reg(GaugeBarSlot).SetDisplayWidth(width);
}

void StartHyper() {
    ItemStock = 1000;
    HyperMode = true;
    ClearEffects();
    SpawnHyperFlash();
    DestroyAllEnemies();
    CancelTimer += 25;
    SoundRequest[SoundHyperStart] = 1;
}

void EndHyper() {
    ClearEffects();
    SpawnHyperRing();
    CancelTimer += 25;
}

void RaiseBarrier() {
    for (int32_t i = 0; i <= 1; ++i) {
        const int32_t b = BarrierSlot(i);
        SpawnSlot(b, 0, 0);
        Reg(b).IShape = 163;
        Reg(b).FirstFrame = 0;
        Reg(b).LastFrame = 3;
        Reg(b).PingPong = false;
        SlotRecords[b].HitPercent = 180;
    }
    BarrierTimer = 1000;
    SpawnBarrierBurst();
    FreezeTimer += 30;
    BarriersRaised += 1;
}

// The barriers ride on the options and flicker while they last.
void RunBarrier() {
    Gauge = 0;
    BarrierTimer -= 1;
    SetGaugeBar(127, BarrierTimer * 160 / 1000);
    for (int32_t i = 0; i <= 1; ++i) {
        const int32_t b = BarrierSlot(i);
        MoveSlot(b);
        if (SlotRecords[b].Age % 4 == 0) Reg(b).AdvanceFrame();
        if (SlotRecords[b].Age % 2 == 0) Reg(b).Show();
        else Reg(b).Hide();
        Reg(b).X = Reg(OptionSlot(i)).X;
        Reg(b).Y = Reg(OptionSlot(i)).Y;
    }
    BarrierCollisions();
    if (BarrierTimer == 0) {
        FreeSlot(BarrierSlot(0));
        FreeSlot(BarrierSlot(1));
    }
}

}  // namespace

void ShotCollisions() {
    for (int32_t s = NextUsedSlot(ShotSlots.first, ShotSlots.last); s != -1; s = NextUsedSlot(s + 1, ShotSlots.last)) {
        const int32_t e = HitBox(s, EnemySlots.first, EnemySlots.last);
        if (e == -1) continue;
        Record(e).ItemValue += ItemCreditByAge(SlotRecords[s].Age);
        SpawnHitSpark(SlotCentreX(s), SlotCentreY(s));
        Record(e).Hp -= SlotRecords[s].Power;
        CheckEnemyDestroyed(e);
        SoundRequest[SoundShotHit] = 1;
        // Bomb shards stay and hit again in later ticks.
        if (SlotRecords[s].Kind != 3) FreeSlot(s);
        ShotHits += 1;
    }
}

void BarrierCollisions() {
    const bool spark = (FrameCount % 2 == 0);
    for (int32_t i = 0; i <= 1; ++i) {
        const int32_t b = BarrierSlot(i);
        for (int32_t e = HitBox(b, EnemySlots.first, EnemySlots.last); e != -1; e = HitBox(b, e + 1, EnemySlots.last)) {
            Record(e).ItemValue += 60;
            if (spark) SpawnBarrierSpark(SlotCentreX(e), SlotCentreY(e));
            Record(e).Hp -= 30;
            CheckEnemyDestroyed(e);
            SoundRequest[SoundShotHit] = 1;
            BarrierHits += 1;
        }
    }
}

void PlayerCollisions() {
    const int32_t credit = Rank / 20 + 15;
    for (int32_t s = HitCircle(ShipSlot, BulletSlots.first, BulletSlots.last); s != -1;
         s = HitCircle(ShipSlot, s + 1, BulletSlots.last)) {
        const int32_t kind = SlotRecords[s].Kind;
        if (kind == 1) {
            // At most one bullet hits per tick.
            DamagePlayer();
            FreeSlot(s);
            return;
        }
        if (kind == 2) {
            ItemStock += 1;
            ItemsCollected += 1;
            Gauge += credit;
            SpawnStockPopup(SlotCentreX(s), SlotCentreY(s));
            FreeSlot(s);
            SoundRequest[SoundItem] = 1;
        }
    }
}

void HyperCollisions() {
    int32_t grazes = 0;
    for (int32_t s = NextUsedSlot(BulletSlots.first, BulletSlots.last); s != -1; s = NextUsedSlot(s + 1, BulletSlots.last)) {
        const int32_t kind = SlotRecords[s].Kind;
        if (kind == 0) continue;
        const int32_t r = GrazeCheck(ShipSlot, s, 80, 350);
        if (r == 0) {
            if (GrazeCount % 4 == 0) SpawnGrazeSpark(SlotCentreX(s), SlotCentreY(s), grazes);
            Score += grazes / 6 + 1;
            GrazeCount += 1;
            grazes += 1;
            SoundRequest[SoundGraze] = 1;
        } else if (r == 1) {
            if (kind == 1) DamagePlayer();
            else if (kind == 2) CollectItem();
            FreeSlot(s);
        }
    }
    if (ItemStock != 1000) HyperMode = false;
    // The graze sound starts at most on every 4th frame.
    if (SoundRequest[SoundGraze] != 0 && FrameCount % 4 != 0) SoundRequest[SoundGraze] = 0;
}

void BumpCollisions() {
    const int32_t e = HitCircle(ShipSlot, EnemySlots.first, EnemySlots.last);
    if (e == -1) return;
    const int32_t d = WrapDir(SlotAim(e, ShipSlot));
    SlotRecords[ShipSlot].VelX = CosMul(d, 10000);
    SlotRecords[ShipSlot].VelY = SinMul(d, 10000);
    SoundRequest[SoundBump] = 1;
}

void DamagePlayer() {
    if (PlayerLife == 0) return;
    int32_t dmg = 3000;
    if (BarrierTimer != 0) dmg = dmg * 3 / 2;
    if (HyperMode) dmg = dmg * 3 / 2;
    PlayerLife -= dmg;
    if (PlayerLife < 1) {
        PlayerLife = 0;
        PlayerAlive = false;
        FreeSlots(ShipGroupSlots.first, ShipGroupSlots.Count());
        HyperMode = false;
        SpawnPlayerBurst();
        SoundRequest[SoundShipLost] = 1;
    } else {
        CancelTimer += 30;
        AddInvuln(250);
        SoundRequest[SoundShipHit] = 1;
    }
}

void PowerProcess() {
    // Hyper mode, like the barrier, belongs to a ship in play: an item taken
    // in the tick the ship is destroyed must not start it on the wreck.
    if (ItemStockPrev < 1000 && ItemStock >= 1000 && PlayerAlive) StartHyper();
    if (ItemStockPrev == 1000 && ItemStock != 1000) EndHyper();
    ItemStockPrev = ItemStock;
    // The barrier belongs to a ship in play: once it is destroyed, a gauge
    // still filled by shots in flight raises nothing and the bar stays full.
    if (Gauge >= GaugeFull && PlayerAlive) {
        RaiseBarrier();
    } else {
        const int64_t width = static_cast<int64_t>(Gauge) * 160 / GaugeFull;
        SetGaugeBar(126, static_cast<int32_t>(std::min<int64_t>(width, 160)));
    }
    if (BarrierTimer > 0 && PlayerAlive) RunBarrier();
    if (FreezeTimer != 0) {
        FreezeTimer -= 1;
        FreezeBullets();
    }
    if (CancelTimer != 0) {
        CancelTimer -= 1;
        CancelBullets();
    }
}
