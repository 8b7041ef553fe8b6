#include "dense_scene.h"

#include "EnemyMove01.h"
#include "SyokikaUnit.h"
#include "bench_game.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace bench {

namespace {

constexpr int32_t FirstEnemy = 560, LastEnemy = 589;
constexpr int32_t FirstBullet = 105, LastBullet = 404;
constexpr int32_t FirstEffect = 420, LastEffect = 509;

// Sweeps of 60 polls each way with fire held, for as long as anyone plays.
void HoldFireAndSweep() {
    vplat::Script s;
    for (int i = 0; i < 20000; ++i) {
        vplat::ScriptPoll run;
        run.count = 60;
        run.keys = {vplat::KeyZ, (i & 1) ? vplat::KeyRight : vplat::KeyLeft};
        s.runs.push_back(run);
        s.totalPolls += run.count;
    }
    vplat::InstallHeadlessBackend(s);
}

// A spot in the upper field from the game's own generator.
int32_t FieldX() { return Rnd(400, 16); }
int32_t FieldY() { return Rnd(200, 0); }

}  // namespace

void EnterDensePlay(int32_t warmupFrames) {
    StartGame();
    HoldFireAndSweep();
    StartStage = 2;
    Weapon = 0;
    // What the weapon select's confirming frame does after its process.
    GameState = 10;
    StateEntry(GameState);
    OldGameState = GameState;
    bool done = false;
    for (int32_t f = 0; f < warmupFrames; ++f) {
        PlayerLife = 10000;
        IdleLoop(done);
    }
}

void TopUpDenseScene() {
    PlayerLife = 10000;
    while (UsedSlots(FirstEnemy, LastEnemy) < 30) {
        const int32_t before = UsedSlots(FirstEnemy, LastEnemy);
        SpawnEnemy(StartStage + 1, FieldX(), FieldY());
        if (UsedSlots(FirstEnemy, LastEnemy) == before) break;
    }
    for (int guard = 0; UsedSlots(FirstBullet, LastBullet) < 260 && guard < 20; ++guard) {
        if (guard % 3 == 2) DropItems(FieldX(), FieldY(), 8);
        else FireRing(FieldX(), FieldY(), 16, Rnd(1024, 0), Rnd(1500, 1000), 0, 0, 0);
    }
    for (int guard = 0; UsedSlots(FirstEffect, LastEffect) < 85 && guard < 20; ++guard) {
        const int32_t x = FieldX(), y = FieldY();
        SpawnExplosion(x, y);
        SpawnDebris(x, y, 6);
        SpawnHitSpark(x + 8, y + 8);
    }
}

SceneCounts CountScene() {
    SceneCounts c;
    c.enemies = VisibleSlots(FirstEnemy, LastEnemy);
    c.bulletsAndItems = VisibleSlots(FirstBullet, LastBullet);
    c.effects = VisibleSlots(FirstEffect, LastEffect);
    c.stars = VisibleSlots(630, 669);
    c.text = VisibleSlots(0, 87);
    c.shots = VisibleSlots(510, 559);
    c.visible = VisibleSlots(0, SlotTotal - 1);
    return c;
}

}  // namespace bench
