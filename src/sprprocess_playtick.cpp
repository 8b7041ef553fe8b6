// One frame of play: the processes in their fixed order and the enemy
// spawn timer.  Objects made by a step are stepped by later steps of the
// same tick before they are first drawn.
#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

namespace {

// Barrier contacts shorten the spawn interval, down to 35 frames.
int32_t SpawnInterval() {
    int32_t interval = 50 - BarrierHits / 150;
    if (interval < 35) interval = 35;
    return interval;
}

void SpawnTimer() {
    if (PlayFrames % SpawnInterval() != 0) return;
    const int32_t type = StartStage + 1;
    const int32_t mode = SpawnModes[StartStage];
    if (mode == 0) {
        SpawnEnemy(type, Rnd(432, 0), -48);
    } else if (mode == 1) {
        const int32_t y = Rnd(432, 0);
        const int32_t x = Rnd(2, 0) * 528 - 48;
        SpawnEnemy(type, x, y);
    }
}

}  // namespace

void PlayTick() {
    UpdateRank();
    PlayerProcess();
    AfterimageProcess();
    ShotProcess();
    ShieldProcess();
    SpawnTimer();
    EnemyProcess();
    ShotCollisions();
    BulletProcess();
    if (InvulnTimer == 0 && PlayerAlive) {
        if (HyperMode) HyperCollisions();
        else PlayerCollisions();
        BumpCollisions();
    }
    EffectProcess();
    PopupProcess();
    PowerProcess();
    StarProcess();
    HudProcess();
    PlayFrames += 1;
}
