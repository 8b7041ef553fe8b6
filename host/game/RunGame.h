// The game's whole run on the installed back end: the start-up, the frames
// and the shutdown, in the one order the game, the headless runner and the
// replay viewer all use.
//
// Start-up is the application object's set-up and the main form's creation,
// which loads everything and ends with the first input sample; the frames
// run a step at a time until the game ends; the shutdown destroys the main
// form, which saves the ranking.  The caller's own work goes between the
// parts through the hooks.
#pragma once

namespace host {

struct GameHooks {
    // After the start-up, before the first frame.
    void (*started)() = nullptr;
    // After the last frame, while the game's state is still there (before
    // the main form is destroyed).
    void (*ended)() = nullptr;
};

// The three parts, for a caller that drives the frames itself.
void StartGame();
void StopGame();

// Start-up, every frame, shutdown.
void RunGame(const GameHooks& hooks = {});

}  // namespace host
