// One table of the keys a binding may name, by the desktop's name for the
// key and the page's position code for it, with the key's virtual-key code
// for the form; and the pad's buttons by name, in the standard mapping.
#include <cstring>

#include "WebBackend.h"
#include "WebLocal.h"

namespace vplat::web {
namespace {

// Translates keys and pad buttons between what the page reports, what a binding calls them and
// what the form expects, by walking two constant tables from the top until a row matches. Lookups
// by position code compare exactly, while lookups by binding name ignore ASCII case. A miss gives
// 0 for a virtual key, null for a string and -1 for a button. Nothing here changes at run time,
// and the strings handed out are the tables' own literals, so they stay valid for the whole run.
struct KeyName {
    const char* name;  // as the settings file names it
    const char* code;  // KeyboardEvent.code
    int vk;            // 0: the form has no code for it
};

// Names and position codes are each unique, but virtual-key codes are not: Return and Keypad Enter
// share 13, and both Shifts share 16. A key therefore can't be found again from its virtual-key
// code alone.
constexpr KeyName Keys[] = {
    {"A", "KeyA", 'A'}, {"B", "KeyB", 'B'}, {"C", "KeyC", 'C'}, {"D", "KeyD", 'D'},
    {"E", "KeyE", 'E'}, {"F", "KeyF", 'F'}, {"G", "KeyG", 'G'}, {"H", "KeyH", 'H'},
    {"I", "KeyI", 'I'}, {"J", "KeyJ", 'J'}, {"K", "KeyK", 'K'}, {"L", "KeyL", 'L'},
    {"M", "KeyM", 'M'}, {"N", "KeyN", 'N'}, {"O", "KeyO", 'O'}, {"P", "KeyP", 'P'},
    {"Q", "KeyQ", 'Q'}, {"R", "KeyR", 'R'}, {"S", "KeyS", 'S'}, {"T", "KeyT", 'T'},
    {"U", "KeyU", 'U'}, {"V", "KeyV", 'V'}, {"W", "KeyW", 'W'}, {"X", "KeyX", 'X'},
    {"Y", "KeyY", 'Y'}, {"Z", "KeyZ", 'Z'},
    {"0", "Digit0", '0'}, {"1", "Digit1", '1'}, {"2", "Digit2", '2'}, {"3", "Digit3", '3'},
    {"4", "Digit4", '4'}, {"5", "Digit5", '5'}, {"6", "Digit6", '6'}, {"7", "Digit7", '7'},
    {"8", "Digit8", '8'}, {"9", "Digit9", '9'},
    {"F1", "F1", 112}, {"F2", "F2", 113}, {"F3", "F3", 114}, {"F4", "F4", 115},
    {"F5", "F5", 116}, {"F6", "F6", 117}, {"F7", "F7", 118}, {"F8", "F8", 119},
    {"F9", "F9", 120}, {"F10", "F10", 121}, {"F11", "F11", 122}, {"F12", "F12", 123},
    {"Keypad 0", "Numpad0", 96}, {"Keypad 1", "Numpad1", 97}, {"Keypad 2", "Numpad2", 98},
    {"Keypad 3", "Numpad3", 99}, {"Keypad 4", "Numpad4", 100}, {"Keypad 5", "Numpad5", 101},
    {"Keypad 6", "Numpad6", 102}, {"Keypad 7", "Numpad7", 103}, {"Keypad 8", "Numpad8", 104},
    {"Keypad 9", "Numpad9", 105}, {"Keypad Enter", "NumpadEnter", 13},
    {"Escape", "Escape", 27}, {"Backspace", "Backspace", 8}, {"Tab", "Tab", 9},
    {"Return", "Enter", 13}, {"Space", "Space", 32},
    {"Left Shift", "ShiftLeft", 16}, {"Right Shift", "ShiftRight", 16},
    {"Left Ctrl", "ControlLeft", 17}, {"Right Ctrl", "ControlRight", 17},
    {"Left Alt", "AltLeft", 18}, {"Right Alt", "AltRight", 18}, {"Pause", "Pause", 19},
    {"PageUp", "PageUp", 33}, {"PageDown", "PageDown", 34}, {"End", "End", 35},
    {"Home", "Home", 36}, {"Left", "ArrowLeft", 37}, {"Up", "ArrowUp", 38},
    {"Right", "ArrowRight", 39}, {"Down", "ArrowDown", 40}, {"Insert", "Insert", 45},
    {"Delete", "Delete", 46},
};

struct PadName {
    const char* name;
    int button;  // index in the Gamepad API's standard mapping
};

// Indices 6 and 7, the triggers in the standard mapping, have no row, so they have no binding
// name.
constexpr PadName PadButtons[] = {
    {"a", 0}, {"b", 1}, {"x", 2}, {"y", 3}, {"leftshoulder", 4}, {"rightshoulder", 5},
    {"back", 8}, {"start", 9}, {"leftstick", 10}, {"rightstick", 11},
    {"dpup", 12}, {"dpdown", 13}, {"dpleft", 14}, {"dpright", 15}, {"guide", 16},
};

bool SameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        // Folds only a to z, by hand, so the result doesn't depend on the locale.
        const char x = *a >= 'a' && *a <= 'z' ? char(*a - 32) : *a;
        const char y = *b >= 'a' && *b <= 'z' ? char(*b - 32) : *b;
        if (x != y) return false;
    }
    // Equal only if both strings ended together: "Left" against "Left Shift" stops at a terminator
    // and a space, which differ.
    return *a == *b;
}

}  // namespace

int VirtualKeyOfCode(const char* code) {
    for (const KeyName& k : Keys)
        if (std::strcmp(k.code, code) == 0) return k.vk;
    // OnKeyDown and OnKeyUp test this 0 as false and queue no form key.
    return 0;
}

const char* KeyNameOfCode(const char* code) {
    for (const KeyName& k : Keys)
        if (std::strcmp(k.code, code) == 0) return k.name;
    return nullptr;
}

const char* PadButtonName(int button) {
    for (const PadName& p : PadButtons)
        if (p.button == button) return p.name;
    return nullptr;
}

// "keypad 8" gives "Numpad8"; the spelling returned is the table's, whatever case the caller used.
const char* CodeOfKeyName(const char* name) {
    for (const KeyName& k : Keys)
        if (SameIgnoringCase(k.name, name)) return k.code;
    return nullptr;
}

int PadButtonOfName(const char* name) {
    for (const PadName& p : PadButtons)
        if (SameIgnoringCase(p.name, name)) return p.button;
    // Not 0, because 0 is the button named "a".
    return -1;
}

bool IsWebKeyName(const std::string& name) { return CodeOfKeyName(name.c_str()) != nullptr; }
bool IsWebPadButtonName(const std::string& name) { return PadButtonOfName(name.c_str()) >= 0; }

}  // namespace vplat::web
