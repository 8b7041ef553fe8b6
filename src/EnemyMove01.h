// Enemy fire patterns.
#pragma once

#include <cstdint>

// Declares routines for enemy fire: four work from a slot alone, while three take a start point,
// direction and speed, two of them with a count n.
void EnemyMove(int32_t slot);
void EnemyMove1(int32_t slot);
void EnemyMove2(int32_t slot);
void EnemyMove3(int32_t slot);
void FireBullet(int32_t kind, int32_t x, int32_t y, int32_t dir, int32_t speed,
                int32_t speedDelta, int32_t dirDelta);
void FireLine(int32_t x, int32_t y, int32_t n, int32_t dir, int32_t speed, int32_t dirStep,
              int32_t speedStep, int32_t speedDelta, int32_t dirDelta);
void FireRing(int32_t x, int32_t y, int32_t n, int32_t dir, int32_t speed, int32_t speedStep,
              int32_t speedDelta, int32_t dirDelta);
