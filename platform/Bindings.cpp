// The default bindings: the keyboard of the game's own controls (arrows and
// keypad, Z or Space shoot, X or Esc bomb, C slow, A the fourth button) and
// the layout pad players expect (A shoot, B bomb, X or either shoulder
// slow, Start pause, Back as Esc).
#include "Bindings.h"

namespace vplat {

namespace {

const char* const kKeyActionNames[KeyActionCount] = {"up",   "down", "left", "right",
                                                     "shoot", "bomb", "slow", "button3"};
const char* const kPadActionNames[PadActionCount] = {"shoot", "bomb", "slow", "button3", "pause", "back"};

// The keypad's 7, 9, 1 and 3 are the diagonals: each counts for both of its
// directions.
const std::vector<std::string> kDefaultKeys[KeyActionCount] = {
    {"Up", "Keypad 8", "Keypad 7", "Keypad 9"},
    {"Down", "Keypad 2", "Keypad 1", "Keypad 3"},
    {"Left", "Keypad 4", "Keypad 7", "Keypad 1"},
    {"Right", "Keypad 6", "Keypad 9", "Keypad 3"},
    {"Z", "Space"},
    {"X", "Escape"},
    {"C"},
    {"A"},
};

const std::vector<std::string> kDefaultPadButtons[PadActionCount] = {
    {"a"}, {"b"}, {"x", "leftshoulder", "rightshoulder"}, {"y"}, {"start"}, {"back"},
};

}  // namespace

const char* KeyActionName(KeyAction action) { return kKeyActionNames[action]; }
const char* PadActionName(PadAction action) { return kPadActionNames[action]; }

const std::vector<std::string>& DefaultKeys(KeyAction action) { return kDefaultKeys[action]; }
const std::vector<std::string>& DefaultPadButtons(PadAction action) { return kDefaultPadButtons[action]; }

const std::vector<std::string>& BoundKeys(const HostOptions& options, KeyAction action) {
    return options.keys[action].empty() ? kDefaultKeys[action] : options.keys[action];
}

const std::vector<std::string>& BoundPadButtons(const HostOptions& options, PadAction action) {
    return options.padButtons[action].empty() ? kDefaultPadButtons[action] : options.padButtons[action];
}

}  // namespace vplat
