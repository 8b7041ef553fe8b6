// The list of the game's variables and statistics: the one place a new one
// is named.  X(type, name) once each, in the order the state walk visits
// them (the sim's trace shows them in this order, the replays' state hash
// digests them in it).  SyokikaUnit.h and sprprocess.h declare them from
// these lists; each is defined, with its first value, in its own unit.
#pragma once

// Play: the game variables and the statistics of SyokikaUnit.
#define SYOKIKA_VARIABLES(X)                                                                     \
    X(int32_t, StartStage) X(int32_t, Weapon) X(bool, PlayerAlive) X(int32_t, PlayerLife)       \
    X(int32_t, Score) X(int32_t, ItemStock) X(int32_t, ItemStockPrev) X(int32_t, BombCost)      \
    X(bool, HyperMode) X(int32_t, Gauge) X(int32_t, BarrierTimer) X(int32_t, Rank)               \
    X(int32_t, InvulnTimer) X(int32_t, PlayFrames) X(int32_t, OptionAngle)                       \
    X(int32_t, LockTarget) X(int32_t, PlayerBank) X(int32_t, ScrollBoost)                        \
    X(int32_t, CancelTimer) X(int32_t, FreezeTimer) X(int32_t, PopupCursor)                      \
    X(int32_t, GameOverTimer) X(int32_t, RankInPlace)                                            \
    /* statistics: set to 0 by a new game, only ever incremented */                             \
    X(int32_t, HyperFrames) X(int32_t, ItemsDropped) X(int32_t, Kills)                           \
    X(int32_t, BarriersRaised) X(int32_t, BarrierHits) X(int32_t, ShotHits)                      \
    X(int32_t, ItemsCollected) X(int32_t, ShotsFired) X(int32_t, GrazeCount)

// The menus, the sprite text and the enemy that fires: the processes' own.
#define PROCESS_VARIABLES(X)                                                                     \
    X(int32_t, MenuCursorX) X(int32_t, MenuCursorY) X(int32_t, MenuDecision)                     \
    X(int32_t, CreditScroll) X(int32_t, TextX) X(int32_t, TextY)                                 \
    X(int32_t, ShooterX) X(int32_t, ShooterY)

// All of them, in the walk's order.
#define GAME_VARIABLES(X) SYOKIKA_VARIABLES(X) PROCESS_VARIABLES(X)
