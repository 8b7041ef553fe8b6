// The SDL back end on SDL's own stand-ins for a machine: the dummy video
// driver, virtual joysticks, the dummy and disk audio drivers, and drivers
// that do not exist (no display, no sound card).
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Application.h"
#include "Bindings.h"
#include "HostMessages.h"
#include "HostOptions.h"
#include "sdl/SdlBackend.h"

namespace {

using vplat::Backend;
using vplat::Event;
using vplat::JoystickState;

class SdlBackendTest : public ::testing::Test {
protected:
    void Start(const char* videoDriver = "dummy", const char* audioDriver = "dummy") {
        if (videoDriver) setenv("SDL_VIDEODRIVER", videoDriver, 1);
        else unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", audioDriver, 1);
        b_ = vplat::MakeSdlBackend();
        started_ = true;
    }
    void TearDown() override {
        if (started_) vplat::ShutdownSdlBackend();
        vplat::Options() = vplat::HostOptions{};
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    bool OpenWindow() {
        char why[256] = "";
        const bool ok = b_.video->Open("Vantorel", 640, 480, why, sizeof why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
    // Runs the event loop dry, as the message loop does between frames.
    std::vector<Event> DrainEvents() {
        std::vector<Event> got;
        Event ev;
        while (b_.video->PollEvent(ev)) got.push_back(ev);
        return got;
    }
    Backend b_;
    bool started_ = false;
};

void PushKey(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    SDL_PushEvent(&e);
}

TEST_F(SdlBackendTest, WindowHasTheCaptionSizeAndPlace) {
    Start();
    ASSERT_TRUE(OpenWindow());
    SDL_Window* w = SDL_GetWindowFromID(1);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Vantorel");
    int x = 0, y = 0, cw = 0, ch = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &cw, &ch);
    // Centred on the desktop at 1x, the largest that fits the dummy's.
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_EQ(x, usable.x + (usable.w - 640) / 2);
    EXPECT_EQ(y, usable.y + (usable.h - 480) / 2);
    EXPECT_EQ(cw, 640);
    EXPECT_EQ(ch, 480);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);

    // The size the player gave the window stays: the form's 640 x 480 after
    // each F5 does not undo it, and leaving full screen gives it back.
    SDL_SetWindowSize(w, 800, 600);
    SDL_SetWindowPosition(w, 120, 90);
    b_.video->SetFullScreen(true);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    b_.video->SetClientSize(640, 480);
    b_.video->SetFullScreen(false);
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    b_.video->SetClientSize(640, 480);
    SDL_GetWindowSize(w, &cw, &ch);
    SDL_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(cw, 800);
    EXPECT_EQ(ch, 600);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 90);

    std::vector<uint32_t> picture(640 * 480, 0x00336699);
    b_.video->Present(picture.data(), 640, 480, {});  // must not fail on any renderer
}

// Keeps an environment variable unset for one scope.
class Unset {
public:
    explicit Unset(const char* name) : name_(name) {
        if (const char* v = getenv(name)) saved_ = v, had_ = true;
        unsetenv(name);
    }
    ~Unset() {
        if (had_) setenv(name_, saved_.c_str(), 1);
    }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

TEST_F(SdlBackendTest, NoDisplayIsReportedByOpen) {
    Start("no-such-video-driver");
    char why[256] = "";
    EXPECT_FALSE(b_.video->Open("Vantorel", 640, 480, why, sizeof why));
    EXPECT_EQ(std::string(why).rfind("no display: ", 0), 0u) << why;
    // The clock runs without a display.
    const uint32_t t0 = b_.clock->Milliseconds();
    SDL_Delay(5);
    EXPECT_GE(b_.clock->Milliseconds() - t0, 5u);
}

TEST_F(SdlBackendTest, NoDisplayAtAllIsNotAnInvisibleWindow) {
    // SDL would fall back to its offscreen driver and the game would run unseen.
    Unset display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    Start(nullptr);
    char why[256] = "";
    EXPECT_FALSE(b_.video->Open("Vantorel", 640, 480, why, sizeof why));
    EXPECT_EQ(std::string(why).rfind("no display: ", 0), 0u) << why;
}

TEST_F(SdlBackendTest, KeyDownsArriveAsVirtualKeysOnce) {
    Start();
    ASSERT_TRUE(OpenWindow());
    DrainEvents();
    struct Case {
        SDL_Keycode sym;
        bool repeat;
        int vk;  // 0: no event expected
    };
    const Case cases[] = {
        {SDLK_ESCAPE, false, 27}, {SDLK_F5, false, 116}, {SDLK_F5, true, 0},
        {SDLK_z, false, 'Z'},     {SDLK_a, false, 'A'},  {SDLK_7, false, '7'},
        {SDLK_LEFT, false, 37},   {SDLK_UP, false, 38},  {SDLK_RIGHT, false, 39},
        {SDLK_DOWN, false, 40},   {SDLK_SPACE, false, 32}, {SDLK_F13, false, 0},
    };
    for (const Case& c : cases) {
        PushKey(c.sym, c.repeat);
        const std::vector<Event> got = DrainEvents();
        if (c.vk == 0) {
            EXPECT_TRUE(got.empty()) << SDL_GetKeyName(c.sym);
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(got[0].type, Event::KeyDown);
        EXPECT_EQ(got[0].vk, c.vk) << SDL_GetKeyName(c.sym);
    }
}

TEST_F(SdlBackendTest, QuitAndOtherEventsInOneQueue) {
    Start();
    ASSERT_TRUE(OpenWindow());
    DrainEvents();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;  // handled inside, never handed out
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    PushKey(SDLK_F5);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    const std::vector<Event> got = DrainEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, Event::KeyDown);
    EXPECT_EQ(got[1].type, Event::Quit);
}

// The host's own events: the pause keys, the focus
// leaving or the window minimised, F12, and F11 or Alt+Enter as the form's F5.
TEST_F(SdlBackendTest, HostEventsAreTranslated) {
    Start();
    ASSERT_TRUE(OpenWindow());
    DrainEvents();
    struct Case {
        const char* what;
        SDL_Event event;
        Event::Type type;
        int vk;
    };
    auto key = [](SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.mod = mod;
        return e;
    };
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto pad = [](Uint8 button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = button;
        return e;
    };
    const Case cases[] = {
        {"P", key(SDLK_p, 0), Event::Pause, 0},
        {"Pause", key(SDLK_PAUSE, 0), Event::Pause, 0},
        {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), Event::FocusLost, 0},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), Event::FocusLost, 0},
        {"F12", key(SDLK_F12, 0), Event::Screenshot, 0},
        {"F11", key(SDLK_F11, 0), Event::KeyDown, 116},
        {"Alt+Enter", key(SDLK_RETURN, KMOD_LALT), Event::KeyDown, 116},
        {"Enter", key(SDLK_RETURN, 0), Event::KeyDown, 13},
        {"Alt+keypad Enter", key(SDLK_KP_ENTER, KMOD_RALT), Event::KeyDown, 116},
    };
    for (const Case& c : cases) {
        SDL_Event e = c.event;
        SDL_PushEvent(&e);
        const std::vector<Event> got = DrainEvents();
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].type, c.type) << c.what;
        EXPECT_EQ(got[0].vk, c.vk) << c.what;
    }
    // Other pad buttons and window events stay inside.
    for (SDL_Event e : {pad(SDL_CONTROLLER_BUTTON_A), window(SDL_WINDOWEVENT_FOCUS_GAINED)}) {
        SDL_PushEvent(&e);
        EXPECT_TRUE(DrainEvents().empty());
    }
}

// A virtual pad plugged in after start-up, with values set on it.
class VirtualPad {
public:
    VirtualPad(SDL_JoystickType type, int axes, int buttons, int hats) {
        handle_ = SDL_JoystickOpen(SDL_JoystickAttachVirtual(type, axes, buttons, hats));
    }
    ~VirtualPad() { Unplug(); }
    void Unplug() {
        if (!handle_) return;
        // Device numbers shift as other pads leave: find this one's now.
        const SDL_JoystickID id = SDL_JoystickInstanceID(handle_);
        SDL_JoystickClose(handle_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        handle_ = nullptr;
    }
    void Axis(int n, Sint16 v) { SDL_JoystickSetVirtualAxis(handle_, n, v); }
    void Button(int n, bool down) { SDL_JoystickSetVirtualButton(handle_, n, down); }
    void Hat(int n, Uint8 v) { SDL_JoystickSetVirtualHat(handle_, n, v); }
    bool Ok() const { return handle_ != nullptr; }

private:
    SDL_Joystick* handle_ = nullptr;
};

class SdlJoystickTest : public SdlBackendTest {
protected:
    JoystickState Read() {
        JoystickState st{};
        b_.input->BeginPoll();
        EXPECT_TRUE(b_.input->ReadJoystick(st));
        return st;
    }
};

TEST_F(SdlJoystickTest, UnknownPadIsReadRaw) {
    Start();
    ASSERT_TRUE(OpenWindow());
    EXPECT_FALSE(b_.input->JoystickPresent());
    VirtualPad pad(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 6, 1);
    ASSERT_TRUE(pad.Ok());
    DrainEvents();
    ASSERT_TRUE(b_.input->JoystickPresent());

    // Raw values pass unchanged, the extreme ends included; axis 2 is not read.
    pad.Axis(0, -32768);
    pad.Axis(1, 1000);
    pad.Axis(2, 20000);
    pad.Button(0, true);
    pad.Button(5, true);
    JoystickState st = Read();
    EXPECT_EQ(st.axis[0], -32768);
    EXPECT_EQ(st.axis[1], 1000);
    for (int i = 2; i < 8; ++i) EXPECT_EQ(st.axis[i], 0) << i;
    EXPECT_EQ(st.button[0], 128);
    EXPECT_EQ(st.button[1], 0);
    EXPECT_EQ(st.button[5], 128);

    // The hat wins over the stick on the axes it presses, and only those.
    pad.Hat(0, SDL_HAT_RIGHTUP);
    st = Read();
    EXPECT_EQ(st.axis[0], 32767);
    EXPECT_EQ(st.axis[1], -32767);
    pad.Hat(0, SDL_HAT_DOWN);
    st = Read();
    EXPECT_EQ(st.axis[0], -32768);
    EXPECT_EQ(st.axis[1], 32767);
}

TEST_F(SdlJoystickTest, GameControllerIsReadThroughItsMapping) {
    Start();
    ASSERT_TRUE(OpenWindow());
    // SDL maps its virtual controller: a b x y = b0..b3, d-pad = b11..b14,
    // left stick = a0, a1.
    VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_TRUE(pad.Ok());
    DrainEvents();
    ASSERT_TRUE(b_.input->JoystickPresent());

    pad.Axis(0, 12345);
    pad.Axis(1, -20000);
    pad.Axis(2, 30000);  // right stick: not ours
    pad.Button(3, true);  // Y
    pad.Button(13, true);  // d-pad left
    JoystickState st = Read();
    EXPECT_EQ(st.axis[0], -32767) << "the d-pad wins over the stick";
    EXPECT_EQ(st.axis[1], -20000);
    EXPECT_EQ(st.axis[2], 0);
    EXPECT_EQ(st.button[0], 0);
    EXPECT_EQ(st.button[3], 128);
    for (int i = 4; i < 32; ++i) EXPECT_EQ(st.button[i], 0) << i;

    pad.Button(13, false);
    pad.Button(12, true);  // d-pad down
    pad.Button(0, true);  // A
    st = Read();
    EXPECT_EQ(st.axis[0], 12345);
    EXPECT_EQ(st.axis[1], 32767);
    EXPECT_EQ(st.button[0], 128);
}

TEST_F(SdlJoystickTest, UnpluggingThePadInUseMovesToTheOther) {
    Start();
    ASSERT_TRUE(OpenWindow());
    VirtualPad first(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    DrainEvents();
    ASSERT_TRUE(b_.input->JoystickPresent());

    // A second pad does not replace the one in use.
    VirtualPad second(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    second.Button(1, true);
    DrainEvents();
    JoystickState st = Read();
    EXPECT_EQ(st.button[1], 0);

    // Unplugged, the one in use hands over to the other at once.
    first.Unplug();
    DrainEvents();
    ASSERT_TRUE(b_.input->JoystickPresent());
    st = Read();
    EXPECT_EQ(st.button[1], 128);

    second.Unplug();
    vplat::Messages().Clear();
    DrainEvents();
    EXPECT_FALSE(b_.input->JoystickPresent());
    // Each coming and going is a line on screen.
    vplat::Messages().Update(0);
    ASSERT_EQ(vplat::Messages().Count(), 1);
    EXPECT_STREQ(vplat::Messages().Line(0), "PAD REMOVED");
    b_.input->BeginPoll();
    EXPECT_FALSE(b_.input->ReadJoystick(st));

    // One plugged in while none is in use becomes the first joystick.
    VirtualPad third(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    third.Button(2, true);
    DrainEvents();
    ASSERT_TRUE(b_.input->JoystickPresent());
    st = Read();
    EXPECT_EQ(st.button[2], 128);
}

// SDL's virtual controller: a b x y = b0..b3, back = b4, start = b6,
// shoulders = b9 b10.
enum VirtualButton { ButtonA = 0, ButtonB = 1, ButtonX = 2, ButtonY = 3, ButtonBack = 4, ButtonStart = 6, ButtonLeftShoulder = 9, ButtonRightShoulder = 10 };

TEST_F(SdlJoystickTest, PadButtonsFollowTheirBindings) {
    const struct {
        std::vector<int> held;
        uint8_t shoot, bomb, slow, button3;
    } defaults[] = {
        {{ButtonA}, 128, 0, 0, 0},        {{ButtonB}, 0, 128, 0, 0},
        {{ButtonX}, 0, 0, 128, 0},        {{ButtonLeftShoulder}, 0, 0, 128, 0},
        {{ButtonRightShoulder}, 0, 0, 128, 0}, {{ButtonY}, 0, 0, 0, 128},
        {{ButtonStart, ButtonBack}, 0, 0, 0, 0},
    };
    Start();
    ASSERT_TRUE(OpenWindow());
    {
        VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        DrainEvents();
        for (const auto& c : defaults) {
            for (int b : c.held) pad.Button(b, true);
            const JoystickState st = Read();
            EXPECT_EQ(st.button[0], c.shoot) << c.held[0];
            EXPECT_EQ(st.button[1], c.bomb) << c.held[0];
            EXPECT_EQ(st.button[2], c.slow) << c.held[0];
            EXPECT_EQ(st.button[3], c.button3) << c.held[0];
            for (int b : c.held) pad.Button(b, false);
        }
    }
    vplat::ShutdownSdlBackend();

    // Rebound: shoot on B and the right shoulder, bomb on A, slow on X only.
    vplat::Options().padButtons[vplat::PadShoot] = {"b", "rightshoulder"};
    vplat::Options().padButtons[vplat::PadBomb] = {"a"};
    vplat::Options().padButtons[vplat::PadSlow] = {"x"};
    Start();
    ASSERT_TRUE(OpenWindow());
    VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    DrainEvents();
    pad.Button(ButtonB, true);
    EXPECT_EQ(Read().button[0], 128);
    pad.Button(ButtonB, false);
    pad.Button(ButtonRightShoulder, true);
    JoystickState st = Read();
    EXPECT_EQ(st.button[0], 128);
    EXPECT_EQ(st.button[2], 0) << "the shoulder left slow movement";
    pad.Button(ButtonRightShoulder, false);
    pad.Button(ButtonA, true);
    st = Read();
    EXPECT_EQ(st.button[0], 0);
    EXPECT_EQ(st.button[1], 128);
}

TEST_F(SdlJoystickTest, StartAsksForAPauseAndBackIsTheEscKey) {
    Start();
    ASSERT_TRUE(OpenWindow());
    VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    DrainEvents();
    EXPECT_FALSE(b_.input->TakePauseRequest());

    pad.Button(ButtonStart, true);
    SDL_PumpEvents();
    EXPECT_TRUE(DrainEvents().empty()) << "Start is no key of the game";
    EXPECT_TRUE(b_.input->TakePauseRequest());
    EXPECT_FALSE(b_.input->TakePauseRequest()) << "one request per press";
    SDL_PumpEvents();
    DrainEvents();
    EXPECT_FALSE(b_.input->TakePauseRequest()) << "holding Start asks once";
    pad.Button(ButtonStart, false);

    pad.Button(ButtonBack, true);
    SDL_PumpEvents();
    const std::vector<Event> got = DrainEvents();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, Event::KeyDown);
    EXPECT_EQ(got[0].vk, vplat::VK_ESCAPE);
    EXPECT_FALSE(b_.input->TakePauseRequest());
}

std::string TempPath(const char* name);

// The community's gamecontrollerdb.txt adds mappings for pads SDL does not
// know (lines for other systems are left out); a broken or unreadable file
// is one line and SDL's own list stays in use.
TEST_F(SdlJoystickTest, PadMappingsFileIsRead) {
    Start();
    const int builtIn = SDL_GameControllerNumMappings();
    vplat::ShutdownSdlBackend();
    started_ = false;

    const char* guid = "03000000aaaa0000bbbb000000000000";
    const std::string db = TempPath("gamecontrollerdb.txt");
    std::ofstream(db) << "# Game controller mappings\n"
                      << guid << ",Bench Pad,a:b5,b:b4,x:b3,y:b2,leftx:a0,lefty:a1,platform:Linux,\n"
                      << "03000000cccc0000dddd000000000000,Other Pad,a:b1,platform:Windows,\n";
    vplat::Options().padMappingsPath = db;
    ::testing::internal::CaptureStderr();
    Start();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(SDL_GameControllerNumMappings(), builtIn + 1);
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Bench Pad,a:b5"), std::string::npos) << mapping;
    SDL_free(mapping);
    vplat::ShutdownSdlBackend();
    started_ = false;
    std::remove(db.c_str());

    // A folder under the name, then a file SDL cannot parse.
    const std::string folder = TempPath("mappings.d");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    vplat::Options().padMappingsPath = folder;
    ::testing::internal::CaptureStderr();
    Start();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("vantorel: cannot read pad mappings " + folder, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    rmdir(folder.c_str());
}
// Every default binding names a key or button SDL knows, under the names
// the settings file shows; SDL reads names without regard to case.
TEST(SdlBindingNames, DefaultsAreSdlNames) {
    for (int a = 0; a < vplat::KeyActionCount; ++a)
        for (const std::string& name : vplat::DefaultKeys(vplat::KeyAction(a))) {
            EXPECT_TRUE(vplat::IsSdlKeyName(name)) << name;
            EXPECT_STREQ(SDL_GetScancodeName(SDL_GetScancodeFromName(name.c_str())), name.c_str());
        }
    for (int k = 0; k < vplat::HostKeyCount; ++k)
        for (const std::string& name : vplat::DefaultHostKeys(vplat::HostKey(k))) {
            EXPECT_TRUE(vplat::IsSdlKeyName(name)) << name;
            EXPECT_STREQ(SDL_GetScancodeName(SDL_GetScancodeFromName(name.c_str())), name.c_str());
        }
    for (int a = 0; a < vplat::PadActionCount; ++a)
        for (const std::string& name : vplat::DefaultPadButtons(vplat::PadAction(a)))
            EXPECT_TRUE(vplat::IsSdlPadButtonName(name)) << name;
    EXPECT_TRUE(vplat::IsSdlKeyName("k"));
    EXPECT_TRUE(vplat::IsSdlKeyName("Left Shift"));
    EXPECT_FALSE(vplat::IsSdlKeyName("Kay"));
    EXPECT_FALSE(vplat::IsSdlKeyName(""));
    EXPECT_FALSE(vplat::IsSdlPadButtonName("select"));
}

TEST_F(SdlBackendTest, KeyboardIsReadWithAllKeysUpAtFirst) {
    Start();
    ASSERT_TRUE(OpenWindow());
    bool down[vplat::KeyCount];
    for (bool& d : down) d = true;
    b_.input->BeginPoll();
    ASSERT_TRUE(b_.input->ReadKeyboard(down));
    for (int k = 0; k < vplat::KeyCount; ++k) EXPECT_FALSE(down[k]) << k;
}

// A one-second 440 Hz tone, 16-bit mono, half of full scale.
std::string WriteTone(const std::string& path) {
    const int rate = 22050, n = rate;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&f](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + n * 2);
    f.write("WAVEfmt ", 8);
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    f.write("data", 4);
    u32(n * 2);
    for (int i = 0; i < n; ++i) u16(uint16_t(int16_t(16000 * std::sin(2 * M_PI * 440 * i / rate))));
    return path;
}

std::string TempPath(const char* name) {
    return ::testing::TempDir() + "/vantorel_sdl_" + std::to_string(getpid()) + "_" + name;
}

TEST_F(SdlBackendTest, NoSoundDeviceMeansSilenceAndNoMusic) {
    const std::string tone = WriteTone(TempPath("tone.wav"));
    ::testing::internal::CaptureStderr();
    Start("dummy", "no-such-audio-driver");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("vantorel: no sound device ("), std::string::npos) << err;
    EXPECT_NE(err.find("); playing silently\n"), std::string::npos) << err;
    EXPECT_FALSE(b_.audio->DevicePresent());
    EXPECT_EQ(b_.audio->LoadWave(tone.c_str()), -1);
    b_.audio->Stop(0);
    b_.audio->PlayFromStart(0, 0);
    EXPECT_FALSE(b_.music->Open(tone.c_str()));
    EXPECT_FALSE(b_.music->Play());
    EXPECT_FALSE(b_.music->Rewind());
    char mode[16] = "unchanged";
    EXPECT_FALSE(b_.music->Status(mode, sizeof mode));
    EXPECT_STREQ(mode, "unchanged");
    std::remove(tone.c_str());
}

TEST_F(SdlBackendTest, BadWaveFilesAreNamedAndRefused) {
    Start();
    ASSERT_TRUE(b_.audio->DevicePresent());
    const std::string junk = TempPath("junk.wav");
    std::ofstream(junk) << "not a wave file";
    for (const std::string& path : {std::string("/nonexistent/wave/x.wav"), junk}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(b_.audio->LoadWave(path.c_str()), -1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("vantorel: cannot load sound " + path + ": ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // Handles that were never given out are ignored.
    b_.audio->PlayFromStart(0, 7);
    b_.audio->FreeWave(7);
    std::remove(junk.c_str());
}

// Mixed output of the disk driver, as signed 16-bit samples.
std::vector<int16_t> ReadCapture(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

TEST_F(SdlBackendTest, EffectsPlayOnTheirChannelAndStop) {
    const std::string tone = WriteTone(TempPath("tone.wav"));
    const std::string capture = TempPath("capture.raw");
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    Start("dummy", "disk");
    ASSERT_TRUE(b_.audio->DevicePresent());
    const int h = b_.audio->LoadWave(tone.c_str());
    ASSERT_GE(h, 0);
    EXPECT_EQ(Mix_AllocateChannels(-1), 15);

    SDL_Delay(200);  // silence first
    b_.audio->PlayFromStart(14, h);
    EXPECT_TRUE(Mix_Playing(14));
    SDL_Delay(300);
    b_.audio->Stop(14);
    EXPECT_FALSE(Mix_Playing(14));
    SDL_Delay(200);
    b_.audio->PlayFromStart(15, h);  // no such channel
    EXPECT_EQ(Mix_Playing(-1), 0);
    b_.audio->FreeWave(h);
    vplat::ShutdownSdlBackend();
    started_ = false;

    const std::vector<int16_t> s = ReadCapture(capture);
    ASSERT_GT(s.size(), 44100u);  // at least half a second of stereo
    // The first tenth of a second of the capture: the effect starts 200 ms
    // of the clock in, which is less capture when the disk driver falls
    // behind the clock on a busy machine, but never as little as half.
    const std::vector<int16_t> lead(s.begin(), s.begin() + 44100 * 2 / 10 / 2);
    EXPECT_LT(Peak(lead), 100) << "silence before the effect";
    // The tone at its own level: not louder, not lost.
    const int peak = Peak(s);
    EXPECT_GT(peak, 12000);
    EXPECT_LT(peak, 17000);
    const std::vector<int16_t> tail(s.end() - 44100 * 2 / 20, s.end());
    EXPECT_LT(Peak(tail), 100) << "stopped before the file ended";
    std::remove(capture.c_str());
    std::remove(tone.c_str());
}

std::string WriteTune(const std::string& path);

// The player's volumes scale the effects and the tune; mute silences both.
TEST_F(SdlBackendTest, VolumesAndMute) {
    const std::string tone = WriteTone(TempPath("tone.wav"));
    const std::string tune = WriteTune(TempPath("tune.mid"));
    const struct {
        int effects, music;
        bool mute;
        int lowest, highest;  // of the loudest sample
    } cases[] = {
        {100, 0, false, 12000, 17000},  // the tone at its own level, no music under it
        {50, 0, false, 6000, 8500},
        {0, 0, false, 0, 100},
        {0, 100, false, 1000, 32767},  // the tune alone
        {100, 100, true, 0, 100},
    };
    for (const auto& c : cases) {
        const std::string capture = TempPath("volume.raw");
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        vplat::Options().effectsVolume = c.effects;
        vplat::Options().musicVolume = c.music;
        vplat::Options().mute = c.mute;
        Start("dummy", "disk");
        ASSERT_TRUE(b_.audio->DevicePresent());
        const int h = b_.audio->LoadWave(tone.c_str());
        ASSERT_TRUE(b_.music->Open(tune.c_str()));
        b_.music->Play();
        b_.audio->PlayFromStart(3, h);
        SDL_Delay(300);
        vplat::ShutdownSdlBackend();
        started_ = false;
        const int peak = Peak(ReadCapture(capture));
        EXPECT_GE(peak, c.lowest) << c.effects << " " << c.music << " " << c.mute;
        EXPECT_LE(peak, c.highest) << c.effects << " " << c.music << " " << c.mute;
        std::remove(capture.c_str());
    }
    std::remove(tone.c_str());
    std::remove(tune.c_str());
}

// A two-second tune: a C major arpeggio on the piano, one track.
std::string WriteTune(const std::string& path) {
    std::string ev;
    auto note = [&ev](int n) {
        ev += std::string("\x00\x90", 2) + char(n) + char(100);
        ev += std::string("\x83\x60\x80", 3) + char(n) + char(0);  // 480 ticks later
    };
    ev += std::string("\x00\xC0\x00", 3);
    for (int n : {60, 64, 67, 72}) note(n);
    ev += std::string("\x00\xFF\x2F\x00", 4);
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::ofstream f(path, std::ios::binary);
    f << "MThd" << be32(6) << std::string("\x00\x00\x00\x01\x01\xE0", 6);  // format 0, 480 per beat
    f << "MTrk" << be32(uint32_t(ev.size())) << ev;
    return path;
}

TEST_F(SdlBackendTest, TunePlaysFromItsStartAndReportsItsMode) {
    const std::string tune = WriteTune(TempPath("tune.mid"));
    const std::string capture = TempPath("tune.raw");
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    Start("dummy", "disk");
    ASSERT_TRUE(b_.music->Open(tune.c_str())) << Mix_GetError();
    char mode[16];
    ASSERT_TRUE(b_.music->Status(mode, sizeof mode));
    EXPECT_STREQ(mode, "stopped");
    ASSERT_TRUE(b_.music->Play());
    ASSERT_TRUE(b_.music->Status(mode, sizeof mode));
    EXPECT_STREQ(mode, "playing");
    SDL_Delay(600);
    Mix_HaltMusic();  // as if the tune had ended
    ASSERT_TRUE(b_.music->Status(mode, sizeof mode));
    EXPECT_STREQ(mode, "stopped");
    EXPECT_TRUE(b_.music->Rewind());
    EXPECT_TRUE(b_.music->Play());
    EXPECT_TRUE(b_.music->Status(mode, 4));  // a short buffer is cut, not overrun
    EXPECT_STREQ(mode, "pla");
    SDL_Delay(300);
    vplat::ShutdownSdlBackend();
    started_ = false;

    const std::vector<int16_t> s = ReadCapture(capture);
    ASSERT_GT(s.size(), 44100u);
    EXPECT_GT(Peak(s), 1000) << "the soundfont made no sound";
    EXPECT_LT(Peak(s), 32767);
    std::remove(capture.c_str());
    std::remove(tune.c_str());
}

// Seconds from Play until the poll first hears "stopped", polling every
// 10 ms; the music component holds the tune for `pauseMs` from `pauseAtMs`
// on, polled every 100 ms meanwhile, and `heardStopped` tells whether any
// poll during the hold heard "stopped" (the game would have restarted it).
// The hold ends by the clock, not by a count of sleeps, which a busy
// machine lengthens.
double SecondsUntilStopped(Backend& b, Uint32 pauseAtMs = 0, Uint32 pauseMs = 0,
                           bool* heardStopped = nullptr) {
    const Uint32 t0 = SDL_GetTicks();
    char mode[16] = "";
    bool paused = false;
    while (SDL_GetTicks() - t0 < 8000) {
        const Uint32 now = SDL_GetTicks() - t0;
        if (pauseMs && !paused && now >= pauseAtMs) {
            b.music->SetPaused(true);
            const Uint32 heldFrom = SDL_GetTicks();
            for (Uint32 held = 0; held < pauseMs; held = SDL_GetTicks() - heldFrom) {
                SDL_Delay(std::min<Uint32>(100, pauseMs - held));
                if (heardStopped && b.music->Status(mode, sizeof mode) && std::strcmp(mode, "playing") != 0)
                    *heardStopped = true;
            }
            b.music->SetPaused(false);
            paused = true;
        }
        if (!b.music->Status(mode, sizeof mode)) return -1.0;
        if (std::strcmp(mode, "stopped") == 0) return (SDL_GetTicks() - t0) / 1000.0;
        SDL_Delay(10);
    }
    return -1.0;
}

// The synthesiser rings on for seconds after a tune's last event; the poll
// must hear "stopped" when the file's two seconds have played, later by
// exactly the time paused, and the sound must still be there to hear.  A
// pause longer than the tune itself reads "playing" all through, so that
// the once-a-second poll could never restart a held tune.
TEST_F(SdlBackendTest, TuneStopsWithItsLastEventNotItsTail) {
    const std::string tune = WriteTune(TempPath("tune.mid"));
    const std::string capture = TempPath("tail.raw");
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    Start("dummy", "disk");
    ASSERT_TRUE(b_.music->Open(tune.c_str())) << Mix_GetError();
    ASSERT_TRUE(b_.music->Play());
    const double plain = SecondsUntilStopped(b_);
    EXPECT_GE(plain, 1.9);
    EXPECT_LE(plain, 2.3);
    EXPECT_TRUE(Mix_PlayingMusic()) << "the tail was cut, or the test timed nothing";

    ASSERT_TRUE(b_.music->Rewind());
    ASSERT_TRUE(b_.music->Play());
    const double withPause = SecondsUntilStopped(b_, 500, 700);
    EXPECT_GE(withPause, 1.9 + 0.7);
    EXPECT_LE(withPause, 2.3 + 0.7);

    ASSERT_TRUE(b_.music->Rewind());
    ASSERT_TRUE(b_.music->Play());
    bool heardStopped = false;
    const double longPause = SecondsUntilStopped(b_, 500, 2500, &heardStopped);
    EXPECT_FALSE(heardStopped) << "a held tune reads as stopped";
    EXPECT_GE(longPause, 1.9 + 2.5);
    EXPECT_LE(longPause, 2.3 + 2.5);
    vplat::ShutdownSdlBackend();
    started_ = false;
    std::remove(capture.c_str());
    std::remove(tune.c_str());
}

TEST_F(SdlBackendTest, MissingTuneFailsWithOneLine) {
    Start();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(b_.music->Open("/nonexistent/music.mid"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("vantorel: cannot load music /nonexistent/music.mid: ", 0), 0u) << err;
    EXPECT_FALSE(b_.music->Play());
    char mode[16];
    EXPECT_FALSE(b_.music->Status(mode, sizeof mode));
}

}  // namespace
