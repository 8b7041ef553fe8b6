// Reaching and keeping a dense play scene for the frame benchmarks.
#include "dense_scene.h"

#include "EnemyMove01.h"
#include "SyokikaUnit.h"
#include "bench_game.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace bench {

namespace {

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
    GameState = StatePlay;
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
    while (UsedSlots(EnemySlots) < EnemySlots.Count()) {
        const int32_t before = UsedSlots(EnemySlots);
        SpawnEnemy(StartStage + 1, FieldX(), FieldY());
        if (UsedSlots(EnemySlots) == before) break;
    }
    for (int guard = 0; UsedSlots(BulletSlots) < 260 && guard < 20; ++guard) {
        if (guard % 3 == 2) DropItems(FieldX(), FieldY(), 8);
        else FireRing(FieldX(), FieldY(), 16, Rnd(1024, 0), Rnd(1500, 1000), 0, 0, 0);
    }
    for (int guard = 0; UsedSlots(EffectSlots) < 85 && guard < 20; ++guard) {
        const int32_t x = FieldX(), y = FieldY();
        SpawnExplosion(x, y);
        SpawnDebris(x, y, 6);
        SpawnHitSpark(x + 8, y + 8);
    }
}

SceneCounts CountScene() {
    SceneCounts c;
    c.enemies = VisibleSlots(EnemySlots);
    c.bulletsAndItems = VisibleSlots(BulletSlots);
    c.effects = VisibleSlots(EffectSlots);
    c.stars = VisibleSlots(StarSlots);
    c.text = VisibleSlots(HudTextSlots);
    c.shots = VisibleSlots(ShotSlots);
    c.visible = VisibleSlots(AllSlots);
    return c;
}

}  // namespace bench
