// What the SDL back end's files share among themselves (never seen outside
// platform/sdl).
#pragma once

#include <SDL.h>

#include "Backend.h"

namespace vplat::sdl {

// While one lives, standard error goes to /dev/null: for the SDL calls
// whose libraries chatter when a device is missing.  Say nothing of our own
// inside one.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// The main window once Video::Open has made it; null before and after.
SDL_Window* MainWindow();

// Makes the window's placement hint (under X11) name the place its frame
// was moved to; nothing elsewhere.
void HintWindowPlace(SDL_Window* window, int frameX, int frameY);

// Joystick hot-plug events, routed here by the event loop.
void HandleJoystickEvent(const SDL_Event& ev);
// A pad button pressed, routed here by the event loop: records a pause
// request (Input::TakePauseRequest) and says whether the button is bound to
// Back, which the event loop delivers as the Esc key, or is another button
// of the pad in use (for the menu).
enum class PadEvent { None, Back, Button };
PadEvent HandlePadButton(const SDL_ControllerButtonEvent& ev);
// The host key (HostKey) a key is bound to, or -1.
int BoundHostKey(SDL_Scancode scan);
// Resolves the key and pad bindings in force and reads the pad mappings
// file; after SDL_Init, before any pad is opened.
void SetUpInput();
// Resolves the bindings in force again (after the menu changed them).
void UseBindings();

Video& TheVideo();
Input& TheInput();
Audio& TheAudio();
Music& TheMusic();

// Opens the sound device (true) or explains on stderr why the game is silent.
bool OpenAudioDevice();
void CloseAudioDevice();
bool AudioDeviceOpen();
// Finds a soundfont and hands it to the mixer; false (and one line on
// stderr) when there is none.
bool SetUpMusic();
void ShutDownMusic();
void ShutDownInput();
void ShutDownVideo();
// Why SDL's video could not start ("" when it did).
const char* VideoInitError();
// True, once, after the terminal or the login session has hung up
// (SIGHUP): the game then ends as it does for SIGTERM, through its normal
// exit.
bool TakeHangUp();

}  // namespace vplat::sdl
