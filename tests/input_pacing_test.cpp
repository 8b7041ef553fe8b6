// Frame pacing on the millisecond clock and the input sample: keyboard and
// joystick merged into one pad, the dead zone, press versus hold.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Backend.h"
#include "game_fixture.h"
#include "scripted_clock.h"
#include "template.h"

namespace {


// Hands the game whatever state the test has set and can make either device fail to read.
class FakeInput : public vplat::Input {
public:
    bool keys[vplat::KeyCount] = {};
    bool keyboardWorks = true;
    // Number of keyboard reads still to fail. Each read lowers it while keyboardWorks is set, and
    // below zero it no longer matters.
    int keyboardFailuresLeft = 0;
    bool joystick = false, joystickWorks = true;
    vplat::JoystickState js{};
    void BeginPoll() override {}
    bool ReadKeyboard(bool* down) override {
        if (!keyboardWorks || keyboardFailuresLeft-- > 0) return false;
        std::memcpy(down, keys, sizeof keys);
        return true;
    }
    bool JoystickPresent() override { return joystick; }
    bool ReadJoystick(vplat::JoystickState& st) override {
        if (!joystickWorks) return false;
        st = js;
        return true;
    }
};

// Runs the game on the headless backend with only clock and input replaced. The backend is saved
// after StartHeadlessGame, and the pad variables are cleared because they are globals that outlive
// a test.
class Pacing : public ::testing::Test {
protected:
    void SetUp() override {
        StartHeadlessGame();
        saved = vplat::CurrentBackend();
        vplat::Backend b = saved;
        b.clock = &clock;
        b.input = &input;
        vplat::SetBackend(b);
        clock.readings = {0};
        JoyX = JoyY = JoyButton = OldJoyX = OldJoyY = OldJoyButton = 0;
    }
    void TearDown() override { vplat::SetBackend(saved); }
    // One sample with the clock already past the wait.
    void Sample() {
        // Exactly 20 ms after the last tick, so WaitInput ends at its first look and LastTick
        // moves on by 20 per sample.
        clock.readings = {LastTick + 20};
        clock.reads = 0;
        Form1->WaitInput(20);
    }
    vplat::Backend saved;
    ScriptedClock clock;
    FakeInput input;
};

TEST_F(Pacing, WaitsUntilTwentyMillisecondsAfterThePreviousWait) {
    LastTick = 1000;
    // 5, 13 and 19 ms are too early; the fourth reading makes 20 and ends the wait, so 1500 is
    // never read.
    clock.readings = {1005, 1013, 1019, 1020, 1500};
    Form1->WaitInput(20);
    EXPECT_EQ(clock.reads, 4u);
    EXPECT_EQ(LastTick, 1020u);
}

TEST_F(Pacing, ALongFrameIsFollowedByNoWait) {
    LastTick = 1000;
    clock.readings = {1035};
    Form1->WaitInput(20);
    EXPECT_EQ(clock.reads, 1u);
    // The tick becomes the time actually read, not 1020, so a late frame is not made up by shorter
    // ones.
    EXPECT_EQ(LastTick, 1035u);
    // The next interval is measured from there, not made up.
    clock.readings = {1040, 1054, 1055};
    clock.reads = 0;
    Form1->WaitInput(20);
    EXPECT_EQ(clock.reads, 3u);
    EXPECT_EQ(LastTick, 1055u);
}

TEST_F(Pacing, ClockWrapAroundDoesNoHarm) {
    LastTick = 0xFFFFFFF0u;
    // In unsigned arithmetic these readings lie 15, 19 and 20 ms after LastTick, so the wait ends
    // at the third.
    clock.readings = {0xFFFFFFFFu, 0x00000003u, 0x00000004u};
    Form1->WaitInput(20);
    EXPECT_EQ(clock.reads, 3u);
    EXPECT_EQ(LastTick, 4u);
}

TEST_F(Pacing, KeyboardDirectionsAndButtons) {
    using namespace vplat;
    struct Case {
        std::vector<Key> keys;
        int x, y, buttons;
    };
    // Opposite directions cancel out. Buttons are bits, and keys sharing one are not added twice:
    // A is 8, Z 1 and X 2, which makes 11.
    const Case cases[] = {
        {{KeyLeft, KeyRight}, 0, 0, 0}, {{KeyUp, KeyDown}, 0, 0, 0},
        {{KeyKP9}, 1, -1, 0},           {{KeyKP1}, -1, 1, 0},
        {{KeyKP7, KeyKP3}, 0, 0, 0},    {{KeyLeft, KeyKP8}, -1, -1, 0},
        {{KeyZ}, 0, 0, 1},              {{KeySpace}, 0, 0, 1},
        {{KeyX}, 0, 0, 2},              {{KeyEsc}, 0, 0, 2},
        {{KeyC}, 0, 0, 4},              {{KeyA, KeyZ, KeyX}, 0, 0, 11},
        {{KeyF5}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::memset(input.keys, 0, sizeof input.keys);
        for (Key k : c.keys) input.keys[k] = true;
        Sample();
        EXPECT_EQ(JoyX, c.x);
        EXPECT_EQ(JoyY, c.y);
        EXPECT_EQ(JoyButton, c.buttons);
    }
}

TEST_F(Pacing, PressIsSeenOnceHoldEveryFrame) {
    input.keys[vplat::KeyZ] = true;
    int pressed = 0;
    for (int frame = 0; frame < 3; ++frame) {
        Sample();
        EXPECT_EQ(JoyButton & 1, 1);
        // A press is a bit set now but clear in the sample before. WaitInput must therefore keep
        // the old state before reading the new one; here only the first of three samples counts.
        pressed += (JoyButton & 1) && !(OldJoyButton & 1);
    }
    EXPECT_EQ(pressed, 1);
}

TEST_F(Pacing, JoystickDeadZoneAndMergingWithTheKeyboard) {
    input.joystick = true;
    struct Case {
        int32_t axis, sign;
    };
    // The dead zone includes 1638 on both sides, and one step further gives the full direction.
    const Case cases[] = {{0, 0},      {1638, 0},     {1639, 1},      {-1638, 0},
                          {-1639, -1}, {32767, 1},    {-32768, -1}};
    for (const Case& c : cases) {
        input.js = {};
        input.js.axis[0] = c.axis;
        Sample();
        EXPECT_EQ(JoyX, c.sign) << c.axis;
    }
    // Buttons of both devices count; a key direction is ORed into the axis.
    input.js = {};
    input.js.button[2] = 128;
    input.js.axis[1] = 20000;  // down on the stick
    input.keys[vplat::KeyZ] = true;
    input.keys[vplat::KeyUp] = true;
    Sample();
    // Bit 4 comes from the stick's button at index 2 and bit 1 from the Z key.
    EXPECT_EQ(JoyButton, 5);
    EXPECT_EQ(JoyY, -1);  // the OR of +20000's rescaled value and -32767 is negative
}

TEST_F(Pacing, LostDevicesContributeNothing) {
    input.joystick = true;
    input.joystickWorks = false;
    input.keys[vplat::KeyRight] = true;
    Sample();
    EXPECT_EQ(JoyX, 1);  // keyboard alone still drives the game

    // WaitInput has to try again within the same sample, or JoyX would drop to 0 for a frame.
    input.keyboardFailuresLeft = 1;  // the second try succeeds
    Sample();
    EXPECT_EQ(JoyX, 1);

    // The right key is still set in the fake, so the 0 shows that a failed read leaves no old
    // direction behind.
    input.keyboardWorks = false;
    Sample();
    EXPECT_EQ(JoyX, 0);
    EXPECT_EQ(JoyButton, 0);
}

}  // namespace
