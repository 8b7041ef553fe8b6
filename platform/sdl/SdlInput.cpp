// The keyboard and the first joystick.  Keys are read by position
// (scancode) through the player's bindings and handed to the input
// component as the game's own keys: every key bound to "up" reads as the
// up arrow, every key bound to "shoot" as Z, and so on.  A joystick SDL
// knows as a game controller is read through its mapping (left stick,
// d-pad, and the buttons bound to the game's four, by default A B X Y);
// any other is read raw (axes 0 and 1, hat 0, buttons 0..31).  Axis values
// go out as SDL reports them: the dead zone belongs to the input component.
#include <cstdio>
#include <cstring>
#include <vector>

#include "Bindings.h"
#include "os/FileRead.h"
#include "HostFace.h"
#include "HostMessages.h"
#include "HostOptions.h"
#include "SdlLocal.h"

namespace vplat::sdl {
namespace {

constexpr int32_t AxisFull = 32767;
constexpr uint8_t ButtonDown = 128;

// The game's key each keyboard action reads as.
constexpr Key ActionKey[KeyActionCount] = {KeyUp, KeyDown, KeyLeft, KeyRight, KeyZ, KeyX, KeyC, KeyA};

// Resolved once at start-up from the names in force, so that a poll only
// looks codes up.  Names that SDL does not know were refused with the
// settings line that held them.
std::vector<SDL_Scancode> boundKeys[KeyActionCount];
std::vector<SDL_GameControllerButton> boundButtons[PadActionCount];
std::vector<SDL_Scancode> boundHostKeys[HostKeyCount];
bool pauseRequested = false;

// A pressed d-pad direction wins over the stick on its axis.
void MergeDpad(JoystickState& st, bool left, bool right, bool up, bool down) {
    if (left != right) st.axis[0] = left ? -AxisFull : AxisFull;
    if (up != down) st.axis[1] = up ? -AxisFull : AxisFull;
}

class SdlInput final : public Input {
public:
    void BeginPoll() override { SDL_PumpEvents(); }
    bool ReadKeyboard(bool* down) override;
    bool JoystickPresent() override;
    bool ReadJoystick(JoystickState& st) override;
    bool TakePauseRequest() override {
        const bool asked = pauseRequested;
        pauseRequested = false;
        return asked;
    }
    void ApplyBindings() override { UseBindings(); }

    void Adopt(int deviceIndex);
    void Release();
    void OnRemoved(SDL_JoystickID id) {
        if (joystick_ && id == instance_) Release();
    }
    bool Attached() const { return joystick_ != nullptr; }
    bool InUse(SDL_JoystickID id) const { return joystick_ && id == instance_; }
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

// Return (or keypad Enter) pressed with Alt is the window's full screen,
// not the game's key, until it is let go.  The key's press may still wait
// in the queue when the poll reads the keyboard (or the window manager's
// focus change around full screen may have cleared SDL's own Alt), so the
// waiting presses are looked at too, with the modifiers X gave each.
bool altReturnHeld = false;

void TrackAltReturn(const Uint8* keys, int count) {
    SDL_Event waiting[32];
    const int n = SDL_PeepEvents(waiting, 32, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
    for (int i = 0; i < n; ++i) {
        const SDL_Keysym& k = waiting[i].key.keysym;
        if ((k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) && (k.mod & KMOD_ALT))
            altReturnHeld = true;
    }
    const auto held = [&](SDL_Scancode s) { return s < count && keys[s]; };
    if (SDL_GetModState() & KMOD_ALT) {
        if (held(SDL_SCANCODE_RETURN) || held(SDL_SCANCODE_KP_ENTER)) altReturnHeld = true;
    } else if (!held(SDL_SCANCODE_RETURN) && !held(SDL_SCANCODE_KP_ENTER) && n == 0) {
        altReturnHeld = false;
    }
}

bool SdlInput::ReadKeyboard(bool* down) {
    if (!WindowHasFocus()) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (!keys) return false;
    for (int k = 0; k < KeyCount; ++k) down[k] = false;
    // Alt+Enter is the window's full screen, not a press of Return; an Esc
    // that asks "back to the title?" is no bomb.
    TrackAltReturn(keys, count);
    const bool alt = altReturnHeld || (SDL_GetModState() & KMOD_ALT);
    const bool escAsks = EscAsks();
    const auto counts = [&](SDL_Scancode scan) {
        if (alt && (scan == SDL_SCANCODE_RETURN || scan == SDL_SCANCODE_KP_ENTER)) return false;
        return !(escAsks && scan == SDL_SCANCODE_ESCAPE);
    };
    for (int a = 0; a < KeyActionCount; ++a)
        for (SDL_Scancode scan : boundKeys[a])
            if (scan < count && keys[scan] && counts(scan)) down[ActionKey[a]] = true;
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
    const PadAction gameButtons[4] = {PadShoot, PadBomb, PadSlow, PadButton3};
    for (int i = 0; i < 4; ++i)
        for (SDL_GameControllerButton b : boundButtons[gameButtons[i]])
            if (held(b)) st.button[i] = ButtonDown;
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
    for (int i = 0; i < 32 && i < buttons; ++i) st.button[i] = SDL_JoystickGetButton(j, i) ? ButtonDown : 0;
}

// Mappings for pads SDL does not know, from the community's
// gamecontrollerdb.txt in the settings folder.  Its absence is normal.
void LoadPadMappings(const std::string& path) {
    if (path.empty()) return;
    const FileContents file = ReadWholeFile(path, FileKind::Mapping);
    if (file.status == ReadStatus::Missing) return;
    if (file.status != ReadStatus::Read) {
        std::fprintf(stderr, "vantorel: cannot read pad mappings %s; using SDL's own\n", FailureText(file).c_str());
        return;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(file.bytes.data(), int(file.bytes.size()));
    if (!stream || SDL_GameControllerAddMappingsFromRW(stream, 1) < 0)
        std::fprintf(stderr, "vantorel: cannot use the pad mappings in %s (%s); using SDL's own\n",
                     file.fullPath.c_str(), SDL_GetError());
}

}  // namespace

void HandleJoystickEvent(const SDL_Event& ev) {
    if (ev.type == SDL_JOYDEVICEADDED) {
        Messages().Post("PAD CONNECTED");
        // Only when no pad is in use: the game reads the first joystick only.
        if (!theInput.Attached()) theInput.Adopt(ev.jdevice.which);
    } else if (ev.type == SDL_JOYDEVICEREMOVED) {
        Messages().Post("PAD REMOVED");
        theInput.OnRemoved(ev.jdevice.which);
        // The player picks up the other pad: it takes over at once.
        for (int i = 0; !theInput.Attached() && i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) != ev.jdevice.which) theInput.Adopt(i);
    }
}

PadEvent HandlePadButton(const SDL_ControllerButtonEvent& ev) {
    if (!theInput.InUse(ev.which)) return PadEvent::None;
    const auto bound = [&ev](PadAction action) {
        for (SDL_GameControllerButton b : boundButtons[action])
            if (b == ev.button) return true;
        return false;
    };
    if (bound(PadPause)) {
        pauseRequested = true;
        return PadEvent::None;
    }
    return bound(PadBack) ? PadEvent::Back : PadEvent::Button;
}

int BoundHostKey(SDL_Scancode scan) {
    for (int k = 0; k < HostKeyCount; ++k)
        for (SDL_Scancode bound : boundHostKeys[k])
            if (bound == scan) return k;
    return -1;
}

void UseBindings() {
    const HostOptions& options = Options();
    for (int a = 0; a < KeyActionCount; ++a) {
        boundKeys[a].clear();
        for (const std::string& name : BoundKeys(options, KeyAction(a)))
            if (SDL_Scancode scan = SDL_GetScancodeFromName(name.c_str()); scan != SDL_SCANCODE_UNKNOWN)
                boundKeys[a].push_back(scan);
    }
    for (int a = 0; a < PadActionCount; ++a) {
        boundButtons[a].clear();
        for (const std::string& name : BoundPadButtons(options, PadAction(a)))
            if (auto b = SDL_GameControllerGetButtonFromString(name.c_str()); b != SDL_CONTROLLER_BUTTON_INVALID)
                boundButtons[a].push_back(b);
    }
    for (int k = 0; k < HostKeyCount; ++k) {
        boundHostKeys[k].clear();
        for (const std::string& name : BoundHostKeys(options, HostKey(k)))
            if (SDL_Scancode scan = SDL_GetScancodeFromName(name.c_str()); scan != SDL_SCANCODE_UNKNOWN)
                boundHostKeys[k].push_back(scan);
    }
}

void SetUpInput() {
    UseBindings();
    pauseRequested = false;
    LoadPadMappings(Options().padMappingsPath);
}

Input& TheInput() { return theInput; }
void ShutDownInput() { theInput.Reset(); }

}  // namespace vplat::sdl

namespace vplat {

bool IsSdlKeyName(const std::string& name) {
    return SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN;
}

bool IsSdlPadButtonName(const std::string& name) {
    return SDL_GameControllerGetButtonFromString(name.c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace vplat
