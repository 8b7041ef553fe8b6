// The page's keyboard and first pad.  Keys are read by position
// (KeyboardEvent.code) through the player's bindings, as the desktop reads
// scancodes: every key bound to "up" reads as the up arrow, every key bound
// to "shoot" as Z.  A press is held until the poll after it.  The first pad
// is read through the Gamepad API: in its standard mapping by the bindings
// (left stick, d-pad, the game's four buttons), otherwise raw.  While the
// game is paused (no poll runs) the pad is still looked at between steps,
// so that its buttons reach the host's menu and its Start resumes.
#include <emscripten/html5.h>

#include <cstring>
#include <vector>

#include "Application.h"
#include "Bindings.h"
#include "HostFace.h"
#include "HostMessages.h"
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
std::vector<const char*> hostKeyCodes[HostKeyCount];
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
        SamplePad();
    }
    bool ReadKeyboard(bool* down) override {
        for (int k = 0; k < KeyCount; ++k) down[k] = false;
        // An Esc that asks "back to the title?" is no bomb.
        const bool escAsks = EscAsks();
        for (int a = 0; a < KeyActionCount; ++a)
            for (int i : keysOf[a])
                if (keys[i].seen && !(escAsks && std::strcmp(keys[i].code, "Escape") == 0))
                    down[ActionKey[a]] = true;
        return true;
    }
    bool JoystickPresent() override { return padPresent_; }
    bool ReadJoystick(JoystickState& st) override {
        if (!padPresent_) return false;
        st = pad_;
        return true;
    }
    bool TakePauseRequest() override {
        if (Application.Paused()) SamplePad();  // no poll runs now: the menu's buttons and Start
        const bool asked = pauseRequested;
        pauseRequested = false;
        return asked;
    }
    void ApplyBindings() override { SetUpInput(); }

private:
    bool ReadPad();
    void SamplePad() {
        emscripten_sample_gamepad_data();
        padPresent_ = ReadPad();
    }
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

// The pad's pause and back buttons act once per press, between frames;
// the others go out by name for the host's menu (the game polls them).
void TakePadPresses(const EmscriptenGamepadEvent& g, bool standard) {
    for (int b = 0; b < PadButtonMax && b < g.numButtons; ++b) {
        const bool down = g.digitalButton[b];
        if (down && !wasDown[b] && standard) {
            if (Bound(PadPause, b)) pauseRequested = true;
            else if (Bound(PadBack, b)) QueueEvent(Event{Event::KeyDown, VK_ESCAPE});
            else if (const char* name = PadButtonName(b)) QueueEvent(Event{Event::PadButton, 0, name});
        }
        wasDown[b] = down;
    }
}

EM_BOOL OnPadConnected(int, const EmscriptenGamepadEvent*, void*) {
    Messages().Post("PAD CONNECTED");
    return false;
}

EM_BOOL OnPadRemoved(int, const EmscriptenGamepadEvent*, void*) {
    Messages().Post("PAD REMOVED");
    return false;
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
    keys[i].held = true;
    // A press in the pause belongs to the menu: held on past the resume it
    // is seen, but a tap there is not kept for the game's next poll.
    if (!Application.Paused()) keys[i].pressed = true;
}

int BoundHostKeyOfCode(const char* code) {
    for (int k = 0; k < HostKeyCount; ++k)
        for (const char* bound : hostKeyCodes[k])
            if (std::strcmp(bound, code) == 0) return k;
    return -1;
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
    for (int k = 0; k < HostKeyCount; ++k) {
        hostKeyCodes[k].clear();
        for (const std::string& name : BoundHostKeys(options, HostKey(k)))
            if (const char* code = CodeOfKeyName(name.c_str())) hostKeyCodes[k].push_back(code);
    }
    pauseRequested = false;
    static bool padHandlers = false;
    if (!padHandlers) {
        padHandlers = true;
        emscripten_set_gamepadconnected_callback(nullptr, true, OnPadConnected);
        emscripten_set_gamepaddisconnected_callback(nullptr, true, OnPadRemoved);
    }
}

Input& TheInput() { return theInput; }

}  // namespace vplat::web
