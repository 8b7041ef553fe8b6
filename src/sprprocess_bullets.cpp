// Enemy bullets, items and vanishing sprites in the bullet slots, their
// cancelling, and the item-count pop-ups.
#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

namespace {

// The looks of a vanishing sprite, shown from its first frame.
void SetVanishingLooks(int32_t slot) {
    const BulletKind& k = BulletKinds[0];
    Reg(slot).IShape = k.IShape;
    Reg(slot).FirstFrame = k.FirstFrame;
    Reg(slot).LastFrame = k.LastFrame;
    Reg(slot).PingPong = k.PingPong != 0;
    Reg(slot).Frame = 0;
}

// From now on the object fades for 32 ticks and can no longer be touched.
void StartVanishing(int32_t slot) {
    SlotRecord& r = SlotRecords[slot];
    r.Flag = 0;
    r.Life = 31;
    r.Age = 0;
    r.Kind = 0;
}

// Items fall under gravity with a drag that weakens with every item collected.
// The drag is the real number (15 - ItemsCollected / 600) / 1000, that is
// (9000 - ItemsCollected) / 600000: it is 0.015 at the start, 0 at 9000 items
// and negative beyond, where it speeds the fall. Its share of VelY is taken
// exactly, as Trunc(VelY x (9000 - ItemsCollected) / 600000) on a 64-bit
// product (integer division truncates toward zero for negative products too).
int32_t ItemDrag(int32_t velY) {
    const int64_t dragNumerator = 9000 - static_cast<int64_t>(ItemsCollected);
    return static_cast<int32_t>(static_cast<int64_t>(velY) * dragNumerator / 600000);
}

}  // namespace

void DropItems(int32_t x, int32_t y, int32_t n) {
    int32_t s = BulletSlots.last;
    for (int32_t k = 0; k < n; ++k) {
        s = FindFreeSlotDown(BulletSlots.first, s);
        if (s == -1) return;
        SpawnSlot(s, x, y);
        Reg(s).IShape = 191;
        Reg(s).FirstFrame = 0;
        Reg(s).LastFrame = 7;
        Reg(s).PingPong = true;
        CentreSlot(s);
        const int32_t vy = -Rnd(4000, 0);
        const int32_t vx = Rnd(2001, -1000);
        SetSlotVelocity(s, vx, vy);
        SlotRecords[s].Flag = 1;
        SlotRecords[s].Kind = 2;
        SlotRecords[s].HitPercent = 300;
        s -= 1;
        ItemsDropped += 1;
    }
}

void BulletProcess() {
    const int32_t gravity = HyperFrames / 250 + 40;
    for (int32_t s = NextUsedSlot(BulletSlots.first, BulletSlots.last); s != -1; s = NextUsedSlot(s + 1, BulletSlots.last)) {
        SlotRecord& r = SlotRecords[s];
        MoveSlot(s);
        if (r.Kind == 1) {
            CullSlot(s);
        } else if (r.Kind == 2) {
            r.VelY = r.VelY + gravity - ItemDrag(r.VelY);
            CullSlotOpenTop(s);  // items thrown above the top edge come back
        }
        if (r.Age % 2 == 0) Sprites->AnimateSlot(s);
        if (r.Flag == 0) TickSlotLife(s);
    }
}

void FreezeBullets() {
    for (int32_t s = NextUsedSlot(BulletSlots.first, BulletSlots.last); s != -1; s = NextUsedSlot(s + 1, BulletSlots.last)) {
        if (SlotRecords[s].Kind == 1) {
            SetVanishingLooks(s);
            StopSlot(s);
            StartVanishing(s);
        }
        if (SlotRecords[s].Kind == 2) StopSlot(s);
    }
}

void CancelBullets() {
    for (int32_t s = NextUsedSlot(BulletSlots.first, BulletSlots.last); s != -1; s = NextUsedSlot(s + 1, BulletSlots.last)) {
        if (SlotRecords[s].Kind == 0) continue;
        // The vanishing picture is centred where the object's centre was.
        Reg(s).X += Reg(s).DisplayWidth() / 2;
        Reg(s).Y += Reg(s).DisplayHeight() / 2;
        SetVanishingLooks(s);
        StartVanishing(s);
        StopSlot(s);
        CentreSlot(s);
    }
}

void SpawnStockPopup(int32_t x, int32_t y) {
    // Every 50th item shows in the other colour and stays twice as long.
    const int32_t e = (ItemStock % 50 == 0) ? 10 : 0;
    int32_t d = 1000;
    for (int32_t k = 0; k <= 3; ++k) {
        const int32_t slot = PopupSlots.first + PopupCursor + k;
        SpawnSlot(slot, x + 6 * (k - 2), y - 4);
        Reg(slot).IShape = 105 + e + (ItemStock % (10 * d)) / d;
        SlotRecords[slot].Life = 50 + 5 * e;
        d /= 10;
    }
    PopupCursor = (PopupCursor - 4 + PopupSlots.Count()) % PopupSlots.Count();
}

void PopupProcess() {
    for (int32_t s = NextUsedSlot(PopupSlots.first, PopupSlots.last); s != -1; s = NextUsedSlot(s + 1, PopupSlots.last))
        TickSlotLife(s);
}
