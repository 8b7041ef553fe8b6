// The weapon select: the weapon's name over a live demonstration in which
// the ship steers itself and fires the chosen weapon at arriving enemies.
#include <cstring>

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

namespace {

const char* WeaponName(int32_t weapon) {
    switch (weapon) {
    case 1: return "CURVE";
    case 2: return "LOCK ON";
    default: return "ROTATE";
    }
}

// Right for 30 frames, then 60 left / 60 right; fast for 240 frames, then
// slow for 240.
void SteerDemo() {
    const int32_t direction = (PlayFrames + 30) % 120 < 60 ? 1 : -1;
    const int32_t speed = (PlayFrames / 120) % 4 < 2 ? 5 : 2;
    MovePlayer(direction, 0, speed);
}

void RunDemo() {
    SteerDemo();
    if (PlayFrames % 4 == 0) FireShots();
    if (PlayFrames % 50 == 0) {
        const int32_t x = Rnd(432, 0);
        SpawnEnemy(1, x, -48);
    }
    ShotProcess();
    EnemyProcess();
    EffectProcess();
    BulletProcess();
    ShotCollisions();
    PlayFrames += 1;
}

}  // namespace

void WeaponSelectProcess() {
    MenuInput(2, 0);
    Weapon = MenuCursorX;

    int32_t s = 0;
    TextX = 136;
    TextY = 72;
    s += DrawText(s, "WEAPON SELECT", false);

    // Centred on the 480-pixel play field, not on the screen.
    const char* name = WeaponName(Weapon);
    TextX = (480 - 16 * static_cast<int32_t>(std::strlen(name))) / 2;
    TextY = 160;
    s += DrawText(s, name, false);

    HideSlots(s, MenuTextSlots.last);

    // The demonstration still runs in the confirming frame; the play entry
    // frees its objects afterwards.
    if (MenuDecision == 1) GameState = StatePlay;
    RunDemo();
}
