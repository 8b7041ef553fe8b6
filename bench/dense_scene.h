// A dense play scene reached by playing: stage 3 entered as the weapon
// select's confirm does, fire held while the ship sweeps left and right,
// and the field kept full through the game's own spawn routines.
#pragma once

#include <cstdint>

namespace bench {

// What is on screen after a frame.
struct SceneCounts {
    int32_t enemies = 0, bulletsAndItems = 0, effects = 0, stars = 0, text = 0, shots = 0;
    int32_t visible = 0;
};

// Starts a game of stage 3 and plays `warmupFrames` frames of it.
void EnterDensePlay(int32_t warmupFrames);

// Tops the field up to 30 enemies, 250+ bullets and items and 80+ effects,
// and keeps the ship alive; call between frames.
void TopUpDenseScene();

SceneCounts CountScene();

}  // namespace bench
