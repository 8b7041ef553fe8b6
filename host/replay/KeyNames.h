// The names of the keys in input scripts and replays, in the order of the
// Key enumeration (the order a replay writes them in).
#pragma once

#include "Backend.h"

namespace replay {

struct KeyName {
    const char* name;
    vplat::Key key;
    int vk;  // the virtual-key code the window's key-down handler receives
};

inline constexpr KeyName KeyNames[] = {
    {"Left", vplat::KeyLeft, 37}, {"Right", vplat::KeyRight, 39}, {"Up", vplat::KeyUp, 38},
    {"Down", vplat::KeyDown, 40}, {"Z", vplat::KeyZ, 'Z'},         {"X", vplat::KeyX, 'X'},
    {"C", vplat::KeyC, 'C'},       {"A", vplat::KeyA, 'A'},         {"Space", vplat::KeySpace, 32},
    {"Esc", vplat::KeyEsc, 27},   {"F5", vplat::KeyF5, 116},       {"KP1", vplat::KeyKP1, 97},
    {"KP2", vplat::KeyKP2, 98},   {"KP3", vplat::KeyKP3, 99},     {"KP4", vplat::KeyKP4, 100},
    {"KP6", vplat::KeyKP6, 102},   {"KP7", vplat::KeyKP7, 103},     {"KP8", vplat::KeyKP8, 104},
    {"KP9", vplat::KeyKP9, 105},
};
static_assert(sizeof KeyNames / sizeof KeyNames[0] == vplat::KeyCount, "every key has a name");

}  // namespace replay
