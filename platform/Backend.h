// The boundary between the components and the operating system.
//
// Every component in platform/ talks to the machine only through one of
// these interfaces.  Two implementations exist: the SDL one (a real window,
// keyboard and pads, SDL_mixer for sound and music) and the headless one
// used by vantorel-sim (virtual clock, scripted keys, no devices).
// The entry file picks one with SetBackend() before anything else runs.
#pragma once

#include <cstdint>
#include <cstddef>

namespace vplat {

// Keys the game can see.  The input component maps them onto its pad.
enum Key : int {
    KeyLeft, KeyRight, KeyUp, KeyDown,
    KeyZ, KeyX, KeyC, KeyA, KeySpace, KeyEsc, KeyF5,
    KeyKP1, KeyKP2, KeyKP3, KeyKP4, KeyKP6, KeyKP7, KeyKP8, KeyKP9,
    KeyCount
};

// Raw state of the first joystick as the back end reads it.
struct JoystickState {
    int32_t axis[8];      // X, Y, Z, rotation X/Y/Z, two sliders: -32768..32767
    uint8_t button[32];   // 128 or more = down
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t Milliseconds() = 0;   // wraps at 2^32
    // The same clock in microseconds, for the pacing that sleeps: the
    // millisecond reading is always this value / 1000, taken modulo 2^32.
    // A clock that cannot be slept on (the virtual clock of the headless
    // runner, whose time moves only when read) returns false and is spun on.
    virtual bool Microseconds(uint64_t& us) {
        (void)us;
        return false;
    }
    // Sleeps until Microseconds() reaches `us` (or a little later: the
    // system's wake-up latency).
    virtual void SleepUntil(uint64_t us) { (void)us; }
};

// One event the message loop hands to the application between frames.
// The host's own events (pause, focus, screenshot) never reach the form.
struct Event {
    enum Type {
        None,
        KeyDown,     // a key for the form's key-down handler
        Quit,        // the window was closed
        Pause,       // P, the Pause key or a pad's Start: pause or resume
        FocusLost,   // the window lost the focus or was minimised
        Screenshot,  // F12: save the picture
        KeyUp,       // a key let go (for the pause and the menu; the form never sees it)
        PadButton,   // a pad button pressed (for the menu; the game reads the pad by polling)
        Leave,       // the window's Esc in a game, which the host asks about first (AskBeforeLeaving)
    } type = None;
    int vk = 0;                   // for KeyDown and KeyUp: virtual-key code (0: one the game has none for)
    const char* name = nullptr;   // for keys: the SDL scancode name; for PadButton: the button's name
};

// Which rows of a picture may differ from an earlier one.  Every row
// carries the number of the picture in which it was last drawn on or
// cleared, and `number` is the picture's own: a viewer that last showed
// picture N need only look at the rows stamped after N.  Without stamps
// every row may have changed.
struct RowStamps {
    const uint64_t* stamps = nullptr;  // one per row
    uint64_t number = 0;
};

class Video {
public:
    virtual ~Video() = default;
    // Opens the main window; false with a reason in `why` when no display exists.
    virtual bool Open(const char* caption, int width, int height, char* why, size_t whyLen) = 0;
    virtual void Close() = 0;
    // Shows a width x height picture of 0x00RRGGBB pixels; waits for vsync.
    virtual void Present(const uint32_t* pixels, int width, int height, const RowStamps& rows) = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual void HideCursor() = 0;
    // Takes the next waiting event; false when none waits.
    virtual bool PollEvent(Event& ev) = 0;
    // Like PollEvent, but waits up to timeoutMs for one (used while paused).
    virtual bool WaitEvent(Event& ev, int timeoutMs) {
        (void)timeoutMs;
        return PollEvent(ev);
    }
    // Shows the last picture dimmed, with the paused sign over it (without
    // the sign while an overlay is set: the host's menu takes its place).
    virtual void ShowPaused() {}
    // The host's overlay (host/menu/Overlay.h): `width` x `height` (the
    // picture's size) of 0xAARRGGBB, not premultiplied, laid over whatever
    // the window shows -- the game's picture or the paused one -- scaled
    // exactly as the picture is.  It never enters the picture, LastPicture,
    // screenshots or videos.  Called again whenever its pixels change; null
    // takes it away.  The pixels stay the caller's and are read by the call.
    virtual void SetOverlay(const uint32_t* argb, int width, int height) {
        (void)argb, (void)width, (void)height;
    }
    // Hands the application a key-down of `vk` (VK_ESCAPE, VK_F5) or the
    // window's close through the window's own event queue, as if the player
    // had done it, so that the recorder and the game take it exactly as
    // they take the player's (the menu's "back to the title", "full screen"
    // and "quit").  vk 0 is the close.
    virtual void PushEvent(int vk) { (void)vk; }
    // The player changed the window's options (Options(): scale, scaling)
    // while the game runs: show them now.
    virtual void ApplyOptions() {}
    // The last picture presented (width x height of 0x00RRGGBB), or null.
    virtual const uint32_t* LastPicture(int& width, int& height) {
        width = height = 0;
        return nullptr;
    }
    // Whether anyone will look at the picture of the frame about to start.
    // A window always does; the headless runner only for the frames it
    // saves or records.  When no one does, the display neither clears nor
    // draws nor presents it: drawing changes no state the game reads.
    virtual bool PictureWanted() { return true; }
};

class Input {
public:
    virtual ~Input() = default;
    // Called once at the start of every poll of the pad, before the reads.
    virtual void BeginPoll() = 0;
    // Fills down[KeyCount]; false when the keyboard cannot be read now.
    virtual bool ReadKeyboard(bool* down) = 0;
    // Whether a first joystick is attached now.
    virtual bool JoystickPresent() = 0;
    // Reads the first joystick; false when the read fails (lost, unplugged).
    virtual bool ReadJoystick(JoystickState& st) = 0;
    // Whether the pad's pause button was pressed since the last call: one
    // true per press, for the host's pause (never part of the game's pad).
    virtual bool TakePauseRequest() { return false; }
    // The bindings in Options() changed (the host's menu): use them from now on.
    virtual void ApplyBindings() {}
};

class Audio {
public:
    virtual ~Audio() = default;
    // Whether a usable sound device was opened.
    virtual bool DevicePresent() = 0;
    // Loads a RIFF WAVE file; returns a handle >= 0, or -1 (reason on stderr).
    virtual int LoadWave(const char* path) = 0;
    virtual void FreeWave(int handle) = 0;
    virtual void Stop(int channel) = 0;
    virtual void PlayFromStart(int channel, int handle) = 0;
    // Holds every channel where it is, or lets them go on (the host's pause).
    virtual void SetPaused(bool paused) { (void)paused; }
    // The player changed the volumes or the mute (Options()) while the game
    // runs: the effects and the music are heard so from now on.
    virtual void ApplyVolumes() {}
};

class Music {
public:
    virtual ~Music() = default;
    virtual bool Open(const char* path) = 0;
    virtual bool Play() = 0;
    virtual bool Rewind() = 0;
    // Fills `mode` (NUL-terminated) with "playing" or "stopped"; false on failure.
    virtual bool Status(char* mode, size_t len) = 0;
    // Holds the tune where it is, or lets it go on; a held tune still reads
    // as playing, so the game's poll does not start it again.
    virtual void SetPaused(bool paused) { (void)paused; }
};

struct Backend {
    Clock* clock = nullptr;
    Video* video = nullptr;
    Input* input = nullptr;
    Audio* audio = nullptr;
    Music* music = nullptr;
};

void SetBackend(const Backend& b);
Backend& CurrentBackend();

}  // namespace vplat
