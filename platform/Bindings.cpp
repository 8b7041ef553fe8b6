// The default bindings: the keyboard of the game's own controls (arrows and
// keypad, Z, Space or Return shoot, X or Esc bomb, C slow, A the fourth
// button), the host's keys (P or Pause, F12, F5 or F11) and the layout pad
// players expect (A shoot, B bomb, X or either shoulder slow, Start pause,
// Back as Esc).
#include "Bindings.h"

#include <strings.h>

#include <initializer_list>

namespace vplat {

namespace {

const char* const KeyActionNames[KeyActionCount] = {"up",   "down", "left", "right",
                                                     "shoot", "bomb", "slow", "button3"};
const char* const PadActionNames[PadActionCount] = {"shoot", "bomb", "slow", "button3", "pause", "back"};
const char* const HostKeyNames[HostKeyCount] = {"pause", "screenshot", "fullscreen"};

// The keypad's 7, 9, 1 and 3 are the diagonals: each counts for both of its
// directions.  Return and keypad Enter choose in menus as shoot does.
const std::vector<std::string> DefaultKeyTable[KeyActionCount] = {
    {"Up", "Keypad 8", "Keypad 7", "Keypad 9"},
    {"Down", "Keypad 2", "Keypad 1", "Keypad 3"},
    {"Left", "Keypad 4", "Keypad 7", "Keypad 1"},
    {"Right", "Keypad 6", "Keypad 9", "Keypad 3"},
    {"Z", "Space", "Return", "Keypad Enter"},
    {"X", "Escape"},
    {"C"},
    {"A"},
};

const std::vector<std::string> DefaultPadButtonTable[PadActionCount] = {
    {"a"}, {"b"}, {"x", "leftshoulder", "rightshoulder"}, {"y"}, {"start"}, {"back"},
};

// F5 is the game's own key; F11 and Alt+Enter are the desktop's habits.
const std::vector<std::string> DefaultHostKeyTable[HostKeyCount] = {
    {"P", "Pause"}, {"F12"}, {"F5", "F11"},
};

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool AnyOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (SameName(name, n)) return true;
    return false;
}

}  // namespace

const char* KeyActionName(KeyAction action) { return KeyActionNames[action]; }
const char* PadActionName(PadAction action) { return PadActionNames[action]; }
const char* HostKeyName(HostKey key) { return HostKeyNames[key]; }

const std::vector<std::string>& DefaultKeys(KeyAction action) { return DefaultKeyTable[action]; }
const std::vector<std::string>& DefaultPadButtons(PadAction action) { return DefaultPadButtonTable[action]; }
const std::vector<std::string>& DefaultHostKeys(HostKey key) { return DefaultHostKeyTable[key]; }

const std::vector<std::string>& BoundKeys(const HostOptions& options, KeyAction action) {
    return options.keys[action].empty() ? DefaultKeyTable[action] : options.keys[action];
}

const std::vector<std::string>& BoundPadButtons(const HostOptions& options, PadAction action) {
    return options.padButtons[action].empty() ? DefaultPadButtonTable[action] : options.padButtons[action];
}

const std::vector<std::string>& BoundHostKeys(const HostOptions& options, HostKey key) {
    return options.hostKeys[key].empty() ? DefaultHostKeyTable[key] : options.hostKeys[key];
}

bool IsMenuKey(const std::string& key) {
    return AnyOf(key, {"Escape", "Return", "Keypad Enter", "Up", "Down", "Left", "Right"});
}

bool IsMenuPadButton(const std::string& button) {
    return AnyOf(button, {"a", "b", "dpup", "dpdown", "dpleft", "dpright"});
}

const char* RefusedHostKeys(HostKey, const std::vector<std::string>& keys) {
    if (keys.empty()) return "it would leave no key";
    for (const std::string& key : keys)
        if (IsMenuKey(key)) return "Esc, Return, arrows are the menu's";
    return nullptr;
}

const char* RefusedPadButtons(PadAction action, const std::vector<std::string>& buttons) {
    if (buttons.empty()) return "it would leave no button";
    if (action != PadPause && action != PadBack) return nullptr;
    for (const std::string& button : buttons)
        if (IsMenuPadButton(button)) return "A, B and the d-pad are the menu's";
    return nullptr;
}

const char* RefusedKeys(KeyAction, const std::vector<std::string>& keys) {
    return keys.empty() ? "it would leave no key" : nullptr;
}

}  // namespace vplat
