// The player's ship and its two options: movement, weapon angle, banking,
// the hyper-mode afterimages and the invulnerability shield.
#include <algorithm>

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

namespace {

bool ButtonHeld(int32_t bit) { return (JoyButton & bit) != 0; }
bool ButtonPressed(int32_t bit) { return (JoyButton & bit) != 0 && (OldJoyButton & bit) == 0; }

// The options sit 48 pixels from the ship's centre, opposite each other.
void PlaceOptions() {
    int32_t a = (Weapon == 1) ? 0 : OptionAngle;
    for (int32_t i = 0; i <= 1; ++i) {
        Reg(OptionSlot(i)).X = Reg(ShipSlot).X + CosMul(a, 48) + 8;
        Reg(OptionSlot(i)).Y = Reg(ShipSlot).Y + SinMul(a, 48) + 8;
        a = (a + 512) & 1023;
    }
}

// The ship's picture leans into sideways movement and levels out again.
void BankShip(int32_t dx) {
    if (dx != 0) PlayerBank += dx;
    else PlayerBank = TowardZero(PlayerBank, 1);
    PlayerBank = std::clamp(PlayerBank, -9, 9);
    Reg(ShipSlot).IShape = 153 + PlayerBank / 3;
}

}  // namespace

void PlayerProcess() {
    PlayerAlive = (PlayerLife != 0);
    if (!PlayerAlive) return;
    if (ButtonPressed(2)) FireBomb();
    const int32_t speed = ButtonHeld(4) ? 2 : 5;
    MovePlayer(JoyX, JoyY, speed);
    if (ButtonHeld(1) && FrameCount % 4 == 0) FireShots();
    if (SlotRecords[HyperFlashSlot].InUse) TickSlotLife(HyperFlashSlot);
    if (HyperMode) SpawnAfterimage();
}

void MovePlayer(int32_t dx, int32_t dy, int32_t speed) {
    vplat::TDDDDSprReg& ship = Reg(ShipSlot);
    SlotRecord& rec = SlotRecords[ShipSlot];
    ship.X += rec.VelX / 1000 + dx * speed;
    ship.Y += rec.VelY / 1000 + dy * speed;
    // A knock-back fades by 12 % per tick.
    rec.VelX = rec.VelX * 88 / 100;
    rec.VelY = rec.VelY * 88 / 100;
    ship.X = std::clamp(ship.X, -20, 452);
    ship.Y = std::clamp(ship.Y, -20, 452);
    if (Weapon == 2) LockOnAim();
    PlaceOptions();
    // The angle turns after the options were placed: they show last tick's.
    if (Weapon == 0) OptionAngle = (OptionAngle + 10 * dx + 1024) & 1023;
    if (Weapon == 1) OptionAngle = std::clamp(OptionAngle + dx, -52, 52);
    BankShip(dx);
}

void SpawnAfterimage() {
    if (FrameCount % 2 == 0) return;
    const int32_t k = (FrameCount / 2) % 5;
    SpawnSlot(AfterimageSlots.first + k, Reg(ShipSlot).X, Reg(ShipSlot).Y);
    Reg(AfterimageSlots.first + k).IShape = Reg(ShipSlot).IShape;
    SlotRecords[AfterimageSlots.first + k].Life = 9;
}

void AfterimageProcess() {
    for (int32_t s = NextUsedSlot(AfterimageSlots.first, AfterimageSlots.last); s != -1;
         s = NextUsedSlot(s + 1, AfterimageSlots.last)) {
        SlotRecord& rec = SlotRecords[s];
        rec.Age += 1;
        rec.Flag = (rec.Age % 3 == 0) ? 1 : 0;
        ShowSlotByFlag(s);
        TickSlotLife(s);
    }
}

void AddInvuln(int32_t n) {
    InvulnTimer += n;
    if (InvulnTimer >= 250) InvulnTimer = 249;
}

void ShieldProcess() {
    if (InvulnTimer == 0) return;
    InvulnTimer -= 1;
    // Two ticks on, two off; its picture wears down as the time runs out.
    SlotRecords[ShieldSlot].Flag = (InvulnTimer == 0) ? 0 : ((InvulnTimer & 2) != 0 ? 1 : 0);
    ShowSlotByFlag(ShieldSlot);
    Reg(ShieldSlot).IShape = 157 + (250 - InvulnTimer) / 50;
    Reg(ShieldSlot).X = Reg(ShipSlot).X;
    Reg(ShieldSlot).Y = Reg(ShipSlot).Y;
}
