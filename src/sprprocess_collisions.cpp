// Every contact of play: shots and barriers against enemies, the ship
// against bullets, items and enemy bodies, damage to the ship, and the
// power step (hyper mode, gauge, barrier, cancel and freeze timers).
#include <algorithm>

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace {

constexpr int32_t ShipSlot = 411;
constexpr int32_t FirstShot = 510, LastShot = 559;
constexpr int32_t FirstEnemy = 560, LastEnemy = 589;
constexpr int32_t FirstBullet = 105, LastBullet = 404;
constexpr int32_t GaugeBar = 90;
constexpr int32_t GaugeFull = 10000;

vplat::TDDDDSprReg& Reg(int32_t slot) { return Sprites->GetSlot(slot); }

EnemyRecord& Record(int32_t slot) { return EnemyRecords[slot - FirstEnemy]; }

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
    SoundRequest[5] = 1;
}

void SetGaugeBar(int32_t shape, int32_t width) {
    Reg(GaugeBar).IShape = shape;
    Reg(GaugeBar).SetDisplayWidth(width);
}

void StartHyper() {
    ItemStock = 1000;
    HyperMode = true;
    ClearEffects();
    SpawnHyperFlash();
    DestroyAllEnemies();
    CancelTimer += 25;
    SoundRequest[11] = 1;
}

void EndHyper() {
    ClearEffects();
    SpawnHyperRing();
    CancelTimer += 25;
}

void RaiseBarrier() {
    for (int32_t b = 407; b >= 406; --b) {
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
        const int32_t b = 407 - i;
        MoveSlot(b);
        if (SlotRecords[b].Age % 4 == 0) Reg(b).AdvanceFrame();
        if (SlotRecords[b].Age % 2 == 0) Reg(b).Show();
        else Reg(b).Hide();
        Reg(b).X = Reg(408 + i).X;
        Reg(b).Y = Reg(408 + i).Y;
    }
    BarrierCollisions();
    if (BarrierTimer == 0) {
        FreeSlot(407);
        FreeSlot(406);
    }
}

}  // namespace

void ShotCollisions() {
    for (int32_t s = NextUsedSlot(FirstShot, LastShot); s != -1; s = NextUsedSlot(s + 1, LastShot)) {
        const int32_t e = HitBox(s, FirstEnemy, LastEnemy);
        if (e == -1) continue;
        Record(e).ItemValue += ItemCreditByAge(SlotRecords[s].Age);
        SpawnHitSpark(SlotCentreX(s), SlotCentreY(s));
        Record(e).Hp -= SlotRecords[s].Power;
        CheckEnemyDestroyed(e);
        SoundRequest[2] = 1;
        // Bomb shards stay and hit again in later ticks.
        if (SlotRecords[s].Kind != 3) FreeSlot(s);
        ShotHits += 1;
    }
}

void BarrierCollisions() {
    const bool spark = (FrameCount % 2 == 0);
    for (int32_t b = 407; b >= 406; --b) {
        for (int32_t e = HitBox(b, FirstEnemy, LastEnemy); e != -1; e = HitBox(b, e + 1, LastEnemy)) {
            Record(e).ItemValue += 60;
            if (spark) SpawnBarrierSpark(SlotCentreX(e), SlotCentreY(e));
            Record(e).Hp -= 30;
            CheckEnemyDestroyed(e);
            SoundRequest[2] = 1;
            BarrierHits += 1;
        }
    }
}

void PlayerCollisions() {
    const int32_t credit = Rank / 20 + 15;
    for (int32_t s = HitCircle(ShipSlot, FirstBullet, LastBullet); s != -1;
         s = HitCircle(ShipSlot, s + 1, LastBullet)) {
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
            SoundRequest[5] = 1;
        }
    }
}

void HyperCollisions() {
    int32_t grazes = 0;
    for (int32_t s = NextUsedSlot(FirstBullet, LastBullet); s != -1; s = NextUsedSlot(s + 1, LastBullet)) {
        const int32_t kind = SlotRecords[s].Kind;
        if (kind == 0) continue;
        const int32_t r = GrazeCheck(ShipSlot, s, 80, 350);
        if (r == 0) {
            if (GrazeCount % 4 == 0) SpawnGrazeSpark(SlotCentreX(s), SlotCentreY(s), grazes);
            Score += grazes / 6 + 1;
            GrazeCount += 1;
            grazes += 1;
            SoundRequest[6] = 1;
        } else if (r == 1) {
            if (kind == 1) DamagePlayer();
            else if (kind == 2) CollectItem();
            FreeSlot(s);
        }
    }
    if (ItemStock != 1000) HyperMode = false;
    // The graze sound starts at most on every 4th frame.
    if (SoundRequest[6] != 0 && FrameCount % 4 != 0) SoundRequest[6] = 0;
}

void BumpCollisions() {
    const int32_t e = HitCircle(ShipSlot, FirstEnemy, LastEnemy);
    if (e == -1) return;
    const int32_t d = WrapDir(SlotAim(e, ShipSlot));
    SlotRecords[ShipSlot].VelX = CosMul(d, 10000);
    SlotRecords[ShipSlot].VelY = SinMul(d, 10000);
    SoundRequest[7] = 1;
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
        FreeSlots(405, 10);
        HyperMode = false;
        SpawnPlayerBurst();
        SoundRequest[10] = 1;
    } else {
        CancelTimer += 30;
        AddInvuln(250);
        SoundRequest[9] = 1;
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
