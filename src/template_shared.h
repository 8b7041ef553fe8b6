// The frame's shared state: what the main form owns and every unit reads or
// writes during a frame.  The game state, the pad as sampled for this frame,
// the frame count, the sound requests and the sprite manager with its
// sheets.  Units include this instead of the form's own header.
#pragma once

#include <cstdint>

#include "../platform/DDDDSprite.h"

// Values of GameState.  A process sets the next state; the frame runs the
// new state's entry routines at the end of the frame.
enum GameStateCode : int32_t {
    StateQuit = -1,
    StateTitle = 0,
    StateRanking = 2,
    StateWeaponSelect = 9,
    StatePlay = 10,
};
extern int32_t GameState, OldGameState, FrameCount;

// The pad: directions -1, 0, +1 and buttons as bits (bit n = button n),
// with the values of the sample before.
extern int32_t JoyX, JoyY, JoyButton, OldJoyX, OldJoyY, OldJoyButton;

// The sound effects, in the order of the wave table: effect n plays on
// channel n.  Game code sets SoundRequest[effect] := 1; the audio service
// at the end of the frame starts it and clears the flag.
enum SoundEffect : int32_t {
    SoundCursor,        // a menu cursor moves
    SoundConfirm,       // a menu choice is confirmed
    SoundShotHit,       // a shot or a barrier touches an enemy
    SoundBarrierUp,     // the barrier is raised
    SoundEnemyDown,     // an enemy is destroyed
    SoundItem,          // an item is collected
    SoundGraze,         // a bullet is grazed in hyper mode
    SoundBump,          // an enemy body pushes the ship
    SoundBomb,          // a bomb is released
    SoundShipHit,       // the ship is hit and survives
    SoundShipLost,      // the ship is hit and destroyed
    SoundHyperStart,    // hyper mode begins
    SoundEffectCount,
};
constexpr int SoundChannels = 15;  // channels beyond the effects stay silent
extern uint8_t SoundRequest[SoundChannels];
extern int32_t SoundAge[SoundChannels];

constexpr int SheetCount = 5;
extern vplat::TDDDDSurface* Sheets[SheetCount];
extern vplat::TDDDDSprite* Sprites;

// The sprite register of a slot.
inline vplat::TDDDDSprReg& Reg(int32_t slot) { return Sprites->GetSlot(slot); }
