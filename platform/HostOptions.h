// What the player chose for the host: how the game is paced, shown, heard
// and fed.  Filled once at start-up from the defaults below, then the
// settings file, then the command line; read by the SDL back end and the
// entry file.  The game's units never see it: no option may change a frame
// of the game.
#pragma once

#include <string>
#include <vector>

namespace vplat {

enum class Pacing { Sleep, Spin };

// How the 640 x 480 picture is brought to the window's size (always 4:3,
// centred, black bars): sharp = largest whole factor with nearest-neighbour,
// then linear to the final size; integer = whole factors only; nearest and
// smooth = one step with that filter.
enum class Scaling { Sharp, Integer, Nearest, Smooth };

// The pad's inputs a keyboard key can be bound to.  Shoot, Bomb, Slow and
// Button3 are the game's buttons 0 to 3.
enum KeyAction : int { ActUp, ActDown, ActLeft, ActRight, ActShoot, ActBomb, ActSlow, ActButton3,
                       KeyActionCount };

// What a gamepad button can be bound to: the four game buttons, the host's
// pause, and Back (the same as the Esc key).
enum PadAction : int { PadShoot, PadBomb, PadSlow, PadButton3, PadPause, PadBack, PadActionCount };

// The host's own keys: never part of the game's pad, taken by the window
// before the game sees a key.
enum HostKey : int { HostPause, HostScreenshot, HostFullScreen, HostKeyCount };

struct HostOptions {
    // Pacing and pause.
    Pacing pacing = Pacing::Sleep;
    bool pauseOnFocusLoss = true;
    // The first Esc in a game asks "back to the title?" before the game
    // sees it; off, Esc goes to the game at once.
    bool confirmLeave = true;
    std::string frameTimesPath;  // empty: no frame-time log

    // Window and picture.
    int windowScale = 0;  // 0: the largest whole multiple that fits the desktop
    bool fullScreen = false;
    Scaling scaling = Scaling::Sharp;

    // Sound.
    int effectsVolume = 100;  // 0..100
    int musicVolume = 100;    // 0..100
    bool mute = false;
    std::string soundFont;    // empty: the standard places

    // Bindings by name: SDL scancode names for keys, SDL game-controller
    // button names for pads.  Empty lists mean "the defaults".
    std::vector<std::string> keys[KeyActionCount];
    std::vector<std::string> padButtons[PadActionCount];
    std::vector<std::string> hostKeys[HostKeyCount];

    // Where the settings came from ("" when no file was read).
    std::string settingsPath;
    // Extra pad mappings (gamecontrollerdb.txt in the settings folder); ""
    // for none.
    std::string padMappingsPath;
};

// The options in force; main() fills it before the back end is made.
HostOptions& Options();

}  // namespace vplat
