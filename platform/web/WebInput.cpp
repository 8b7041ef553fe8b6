// The page's keyboard and first pad.  Keys are read by position
// (KeyboardEvent.code) through the player's bindings, as the desktop reads
// scancodes: every key bound to "up" reads as the up arrow, every key bound
// to "shoot" as Z.  A press is held until the poll after it.  The first pad
// is read through the Gamepad API: in its standard mapping by the bindings
// (left stick, d-pad, the game's four buttons), otherwise raw.
#include <emscripten/html5.h>

#include <cstring>
#include <vector>

#include "Application.h"
#include "Bindings.h"
#include "HostOptions.h"
#include "WebLocal.h"

namespace vplat::web {
namespace {

constexpr int32_t AxisFull = 32767;
constexpr uint8_t ButtonDown = 128;
constexpr int PadButtonMax = 32;

constexpr Key ActionKey[KeyActionCount] = {KeyUp, KeyDown, KeyLeft, KeyRight, KeyZ, KeyX, KeyC, KeyA};

// The distinct keys bound to anything, each with its state; resolved once,
// so that an event compares a few codes and a poll none.
struct BoundKey {
    const char* code;
    bool held = false;     // down now
    bool pressed = false;  // went down since the last poll
    bool seen = false;     // what this poll reads
};
std::vector<BoundKey> keys;
std::vector<int> keysOf[KeyActionCount];        // indices into keys
std::vector<int> buttonsOf[PadActionCount];     // standard-mapping buttons
bool pauseRequested = false;
bool wasDown[PadButtonMax] = {};

int KeyIndex(const char* code) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (std::strcmp(keys[i].code, code) == 0) return int(i);
    return -1;
}

class WebInput final : public Input {
public:
    void BeginPoll() override {
        for (BoundKey& k : keys) {
            k.seen = k.held || k.pressed;
            k.pressed = false;
        }
        emscripten_sample_gamepad_data();
        padPresent_ = ReadPad();
    }
    bool ReadKeyboard(bool* down) override {
        for (int k = 0; k < KeyCount; ++k) down[k] = false;
        for (int a = 0; a < KeyActionCount; ++a)
            for (int i : keysOf[a])
                if (keys[i].seen) down[ActionKey[a]] = true;
        return true;
    }
    bool JoystickPresent() override { return padPresent_; }
    bool ReadJoystick(JoystickState& st) override {
        if (!padPresent_) return false;
        st = pad_;
        return true;
    }
    bool TakePauseRequest() override {
        const bool asked = pauseRequested;
        pauseRequested = false;
        return asked;
    }

private:
    bool ReadPad();
    JoystickState pad_{};
    bool padPresent_ = false;
};

WebInput theInput;

int32_t AxisValue(double v) {
    if (v < -1.0) v = -1.0;
    if (v > 1.0) v = 1.0;
    return v < 0 ? int32_t(v * 32768.0) : int32_t(v * AxisFull);
}

bool Bound(PadAction action, int button) {
    for (int b : buttonsOf[action])
        if (b == button) return true;
    return false;
}

// The pad's pause and back buttons act once per press, between frames.
void TakePadPresses(const EmscriptenGamepadEvent& g, bool standard) {
    for (int b = 0; b < PadButtonMax && b < g.numButtons; ++b) {
        const bool down = g.digitalButton[b];
        if (down && !wasDown[b] && standard) {
            if (Bound(PadPause, b)) pauseRequested = true;
            if (Bound(PadBack, b)) QueueEvent(Event{Event::KeyDown, VK_ESCAPE});
        }
        wasDown[b] = down;
    }
}

bool WebInput::ReadPad() {
    if (emscripten_get_num_gamepads() <= 0) return false;
    EmscriptenGamepadEvent g;
    if (emscripten_get_gamepad_status(0, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) return false;
    std::memset(&pad_, 0, sizeof pad_);
    const bool standard = std::strcmp(g.mapping, "standard") == 0;
    if (g.numAxes > 0) pad_.axis[0] = AxisValue(g.axis[0]);
    if (g.numAxes > 1) pad_.axis[1] = AxisValue(g.axis[1]);
    const auto held = [&g](int b) { return b < g.numButtons && g.digitalButton[b]; };
    if (standard) {
        // A pressed d-pad direction wins over the stick on its axis.
        if (held(14) != held(15)) pad_.axis[0] = held(14) ? -AxisFull : AxisFull;
        if (held(12) != held(13)) pad_.axis[1] = held(12) ? -AxisFull : AxisFull;
        const PadAction gameButtons[4] = {PadShoot, PadBomb, PadSlow, PadButton3};
        for (int i = 0; i < 4; ++i)
            for (int b : buttonsOf[gameButtons[i]])
                if (held(b)) pad_.button[i] = ButtonDown;
    } else {
        for (int b = 0; b < PadButtonMax; ++b) pad_.button[b] = held(b) ? ButtonDown : 0;
    }
    TakePadPresses(g, standard);
    return true;
}

}  // namespace

void KeyPressed(const char* code) {
    const int i = KeyIndex(code);
    if (i < 0) return;
    keys[i].held = keys[i].pressed = true;
}

void KeyReleased(const char* code) {
    const int i = KeyIndex(code);
    if (i >= 0) keys[i].held = false;
}

void ForgetKeys() {
    for (BoundKey& k : keys) k.held = false;
}

void SetUpInput() {
    const HostOptions& options = Options();
    keys.clear();
    for (int a = 0; a < KeyActionCount; ++a) {
        keysOf[a].clear();
        for (const std::string& name : BoundKeys(options, KeyAction(a))) {
            const char* code = CodeOfKeyName(name.c_str());
            if (!code) continue;
            int i = KeyIndex(code);
            if (i < 0) {
                keys.push_back(BoundKey{code});
                i = int(keys.size()) - 1;
            }
            keysOf[a].push_back(i);
        }
    }
    for (int a = 0; a < PadActionCount; ++a) {
        buttonsOf[a].clear();
        for (const std::string& name : BoundPadButtons(options, PadAction(a)))
            if (const int b = PadButtonOfName(name.c_str()); b >= 0) buttonsOf[a].push_back(b);
    }
    pauseRequested = false;
}

Input& TheInput() { return theInput; }

}  // namespace vplat::web
