// The keyboard and the first joystick.  A joystick SDL knows as a game
// controller is read through its mapping (left stick, d-pad, A B X Y);
// any other is read raw (axes 0 and 1, hat 0, buttons 0..31).  Axis values
// go out as SDL reports them: the dead zone belongs to the input component.
#include <cstring>

#include "i_local.h"

namespace vplat::sdl {
namespace {

constexpr int32_t kFull = 32767;
constexpr uint8_t kDown = 128;

struct KeyScan {
    Key key;
    SDL_Scancode scan;
};

// Physical keys, so the keypad reads the same with Num Lock on or off.
constexpr KeyScan kKeys[] = {
    {KeyLeft, SDL_SCANCODE_LEFT},   {KeyRight, SDL_SCANCODE_RIGHT}, {KeyUp, SDL_SCANCODE_UP},
    {KeyDown, SDL_SCANCODE_DOWN},   {KeyZ, SDL_SCANCODE_Z},         {KeyX, SDL_SCANCODE_X},
    {KeyC, SDL_SCANCODE_C},         {KeyA, SDL_SCANCODE_A},         {KeySpace, SDL_SCANCODE_SPACE},
    {KeyEsc, SDL_SCANCODE_ESCAPE},  {KeyF5, SDL_SCANCODE_F5},       {KeyKP1, SDL_SCANCODE_KP_1},
    {KeyKP2, SDL_SCANCODE_KP_2},    {KeyKP3, SDL_SCANCODE_KP_3},    {KeyKP4, SDL_SCANCODE_KP_4},
    {KeyKP6, SDL_SCANCODE_KP_6},    {KeyKP7, SDL_SCANCODE_KP_7},    {KeyKP8, SDL_SCANCODE_KP_8},
    {KeyKP9, SDL_SCANCODE_KP_9},
};
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == KeyCount, "every key has a scancode");

// A pressed d-pad direction wins over the stick on its axis.
void MergeDpad(JoystickState& st, bool left, bool right, bool up, bool down) {
    if (left != right) st.axis[0] = left ? -kFull : kFull;
    if (up != down) st.axis[1] = up ? -kFull : kFull;
}

class SdlInput final : public Input {
public:
    void BeginPoll() override { SDL_PumpEvents(); }
    bool ReadKeyboard(bool* down) override;
    bool JoystickPresent() override;
    bool ReadJoystick(JoystickState& st) override;

    void Adopt(int deviceIndex);
    void Release();
    void OnRemoved(SDL_JoystickID id) {
        if (joystick_ && id == instance_) Release();
    }
    bool Attached() const { return joystick_ != nullptr; }
    void Reset() {
        Release();
        looked_ = false;
    }

private:
    void ReadController(JoystickState& st) const;
    void ReadRaw(JoystickState& st) const;

    SDL_Joystick* joystick_ = nullptr;       // owned by controller_ when there is one
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID instance_ = -1;
    bool looked_ = false;
};

SdlInput theInput;

// Foreground only: while another window is active its keys are not ours.
// Without a window manager nobody ever gives our window the focus, yet keys
// still reach it, so the focus only counts once the window has had it.
bool WindowHasFocus() {
    static bool focusManaged = false;
    SDL_Window* w = MainWindow();
    const bool focused = w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS);
    if (focused) focusManaged = true;
    return focused || !focusManaged;
}

bool SdlInput::ReadKeyboard(bool* down) {
    if (!WindowHasFocus()) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (!keys) return false;
    for (const KeyScan& k : kKeys) down[k.key] = k.scan < count && keys[k.scan];
    return true;
}

void SdlInput::Adopt(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex)) {
        controller_ = SDL_GameControllerOpen(deviceIndex);
        joystick_ = controller_ ? SDL_GameControllerGetJoystick(controller_) : nullptr;
    }
    if (!joystick_) joystick_ = SDL_JoystickOpen(deviceIndex);
    instance_ = joystick_ ? SDL_JoystickInstanceID(joystick_) : -1;
}

void SdlInput::Release() {
    if (controller_) SDL_GameControllerClose(controller_);
    else if (joystick_) SDL_JoystickClose(joystick_);
    controller_ = nullptr;
    joystick_ = nullptr;
    instance_ = -1;
}

bool SdlInput::JoystickPresent() {
    // The pad attached at start-up is taken on first use; later ones arrive
    // through the hot-plug events.
    if (!looked_) {
        looked_ = true;
        if (!joystick_ && SDL_NumJoysticks() > 0) Adopt(0);
    }
    return joystick_ && SDL_JoystickGetAttached(joystick_);
}

bool SdlInput::ReadJoystick(JoystickState& st) {
    if (!JoystickPresent() || !WindowHasFocus()) return false;
    std::memset(&st, 0, sizeof st);
    if (controller_) ReadController(st);
    else ReadRaw(st);
    return true;
}

void SdlInput::ReadController(JoystickState& st) const {
    SDL_GameController* c = controller_;
    st.axis[0] = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    st.axis[1] = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    auto held = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
    MergeDpad(st, held(SDL_CONTROLLER_BUTTON_DPAD_LEFT), held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
              held(SDL_CONTROLLER_BUTTON_DPAD_UP), held(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    const SDL_GameControllerButton face[4] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                              SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};
    for (int i = 0; i < 4; ++i) st.button[i] = held(face[i]) ? kDown : 0;
}

void SdlInput::ReadRaw(JoystickState& st) const {
    SDL_Joystick* j = joystick_;
    const int axes = SDL_JoystickNumAxes(j);
    for (int i = 0; i < 2 && i < axes; ++i) st.axis[i] = SDL_JoystickGetAxis(j, i);
    if (SDL_JoystickNumHats(j) > 0) {
        const Uint8 hat = SDL_JoystickGetHat(j, 0);
        MergeDpad(st, hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT, hat & SDL_HAT_UP, hat & SDL_HAT_DOWN);
    }
    const int buttons = SDL_JoystickNumButtons(j);
    for (int i = 0; i < 32 && i < buttons; ++i) st.button[i] = SDL_JoystickGetButton(j, i) ? kDown : 0;
}

}  // namespace

void HandleJoystickEvent(const SDL_Event& ev) {
    if (ev.type == SDL_JOYDEVICEADDED) {
        // Only when no pad is in use: the game reads the first joystick only.
        if (!theInput.Attached()) theInput.Adopt(ev.jdevice.which);
    } else if (ev.type == SDL_JOYDEVICEREMOVED) {
        theInput.OnRemoved(ev.jdevice.which);
    }
}

Input& TheInput() { return theInput; }
void ShutDownInput() { theInput.Reset(); }

}  // namespace vplat::sdl
