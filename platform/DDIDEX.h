// The input component: the keyboard and the first joystick merged into one
// pad of eight axes, four hats and 32 buttons.
//
// Device numbers: 0 keyboard, 1 mouse, 2 onward the joysticks.  Poll reads
// the listed devices; the first replaces the pad state, later ones merge in.
#pragma once

#include <cstdint>

namespace vplat {

struct PadState {
    int32_t axis[8];
    int32_t hat[4];
    uint8_t button[32];
};

class TDDIDEX {
public:
    int32_t DeadZone = 5;

    TDDIDEX();
    bool Poll(const int* devices, int count);
    // Signs (-1, 0, +1) of the eight axes.
    void GetAxes(int32_t signs[8]) const;
    bool Pressed(int button) const;
    const PadState& State() const { return state_; }

    // The dead zone applied to one raw axis value.
    int32_t ApplyDeadZone(int32_t value) const;

private:
    bool ReadJoystick(PadState& into);
    bool ReadKeyboard(PadState& into);
    PadState state_;
};

}  // namespace vplat
