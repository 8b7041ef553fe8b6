// The default key and pad bindings and their names in the settings file.
// Keys are SDL scancode names (a key's position, so a binding means the
// same key on every keyboard layout); pad buttons are SDL game-controller
// button names.  The SDL back end turns the names into codes once at
// start-up.
#pragma once

#include <string>
#include <vector>

#include "HostOptions.h"

namespace vplat {

// "up", "shoot", ...: the word after "key-" or "pad-" in the settings file.
const char* KeyActionName(KeyAction action);
const char* PadActionName(PadAction action);

const std::vector<std::string>& DefaultKeys(KeyAction action);
const std::vector<std::string>& DefaultPadButtons(PadAction action);

// The names in force: the player's list, or the defaults when it is empty.
const std::vector<std::string>& BoundKeys(const HostOptions& options, KeyAction action);
const std::vector<std::string>& BoundPadButtons(const HostOptions& options, PadAction action);

}  // namespace vplat
