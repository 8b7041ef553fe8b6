// The input component: joystick and keyboard merged into one pad.
#include "DDIDEX.h"

#include <cstring>
#include <initializer_list>

#include "Backend.h"

namespace vplat {

namespace {

// Which keys hold each of the four pad buttons.
struct ButtonKeys {
    int button;
    Key keys[2];
    int count;
};
// The count says how many of the two keys are read; where it is 1, the second entry only fills the
// array.
constexpr ButtonKeys KeyButtons[] = {
    {0, {KeyZ, KeySpace}, 2},
    {1, {KeyX, KeyEsc}, 2},
    {2, {KeyC, KeyC}, 1},
    {3, {KeyA, KeyA}, 1},
};

bool AnyDown(const bool* down, std::initializer_list<Key> keys) {
    for (Key k : keys)
        if (down[k]) return true;
    return false;
}

// -32767 for the negative direction, +32767 for the positive, 0 for both or none.
int32_t KeyAxis(bool negative, bool positive) {
    if (negative == positive) return 0;
    return negative ? -32767 : 32767;
}

}  // namespace

TDDIDEX::TDDIDEX() { std::memset(&state_, 0, sizeof state_); }

// Values beyond the dead zone are rescaled so that movement starts from 0 at its edge and still
// reaches full range. With DeadZone 5 the edges are -1638 and 1638, and 32767 becomes 31129 * 100
// / 95 = 32767.
int32_t TDDIDEX::ApplyDeadZone(int32_t value) const {
    const int32_t low = -32768 * DeadZone / 100, high = 32767 * DeadZone / 100;
    if (value >= low && value <= high) return 0;
    const int32_t edge = value > high ? high : low;
    return (value - edge) * 100 / (100 - DeadZone);
}

bool TDDIDEX::ReadJoystick(PadState& into) {
    Input* in = CurrentBackend().input;
    if (!in->JoystickPresent()) return false;
    JoystickState js;
    if (!in->ReadJoystick(js)) return false;  // reacquired next time; nothing this frame
    for (int i = 0; i < 8; ++i) into.axis[i] = ApplyDeadZone(js.axis[i]);
    for (int i = 0; i < 4; ++i) into.hat[i] = 0;
    std::memcpy(into.button, js.button, sizeof into.button);
    return true;
}

bool TDDIDEX::ReadKeyboard(PadState& into) {
    bool down[KeyCount] = {};
    Input* in = CurrentBackend().input;
    // A failed read is tried once more before the keyboard is given up for this poll.
    if (!in->ReadKeyboard(down) && !in->ReadKeyboard(down)) return false;
    for (const ButtonKeys& b : KeyButtons)
        for (int i = 0; i < b.count; ++i)
            if (down[b.keys[i]]) into.button[b.button] |= 128;
    // The keypad corners appear in both axes, so KeyKP7 alone gives up and left together.
    const int32_t vertical = KeyAxis(AnyDown(down, {KeyUp, KeyKP8, KeyKP7, KeyKP9}),
                                     AnyDown(down, {KeyDown, KeyKP2, KeyKP1, KeyKP3}));
    const int32_t horizontal = KeyAxis(AnyDown(down, {KeyLeft, KeyKP4, KeyKP7, KeyKP1}),
                                       AnyDown(down, {KeyRight, KeyKP6, KeyKP9, KeyKP3}));
    // OR lets a neutral 0 leave the axis as it was, and a key's value stands unchanged on an axis
    // at 0.
    into.axis[1] |= vertical;
    into.axis[0] |= horizontal;
    return true;
}

// The pad is cleared first, so a device that cannot be read leaves no old input held. Devices are
// read in list order: the keyboard merges into the state, while the joystick assigns its axes,
// hats and buttons.
bool TDDIDEX::Poll(const int* devices, int count) {
    std::memset(&state_, 0, sizeof state_);
    CurrentBackend().input->BeginPoll();
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (devices[i] == 0) any |= ReadKeyboard(state_);
        else if (devices[i] == 2) any |= ReadJoystick(state_);
    }
    return any;
}

void TDDIDEX::GetAxes(int32_t signs[8]) const {
    for (int i = 0; i < 8; ++i) signs[i] = (state_.axis[i] > 0) - (state_.axis[i] < 0);
}

// Tests the bit of value 128 that ReadKeyboard sets; a button number outside 0 to 31 counts as not
// pressed.
bool TDDIDEX::Pressed(int button) const {
    return button >= 0 && button < 32 && state_.button[button] >= 128;
}

}  // namespace vplat
