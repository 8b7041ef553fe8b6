// The real machine: an SDL window, keyboard and pads, SDL_mixer sound
// effects and MIDI music.  The entry file installs it before anything else
// runs and shuts it down last.
#pragma once

#include <string>

#include "Backend.h"

namespace vplat {

// Initialises SDL (video, events, timer, joysticks) and, separately, the
// sound device; a missing sound device only makes the game silent.
Backend MakeSdlBackend();
// Releases everything MakeSdlBackend and the back end's users acquired.
void ShutdownSdlBackend();

// Whether SDL knows a key by this scancode name ("Z", "Keypad 8") or a
// game-controller button by this name ("a", "start"): the checks the
// settings reader applies to binding names.
bool IsSdlKeyName(const std::string& name);
bool IsSdlPadButtonName(const std::string& name);

}  // namespace vplat
