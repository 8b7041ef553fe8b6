// Watching a replay in the window: `vantorel --replay FILE|N [--game N]`.
//
// The replay's input drives the game in place of the player's, through the
// real window, sound and music, at 50 frames a second.  With a game number
// the frames before that game's weapon select run at full speed, unseen and
// unheard.  While watching: the host's pause (P, Pause, a pad's Start, the
// focus lost) pauses as in a game, the right arrow held plays four times as
// fast (four frames every 20 ms, the last of them shown), F5 (F11,
// Alt+Enter) changes the viewer's window, Esc or closing the window ends.
// The game runs in a play folder of its own with the replay's ranking
// tables, so watching never touches the player's ranking.txt and records
// nothing.
#pragma once

#include <cstdint>
#include <string>

#include "Backend.h"

namespace replay {

// Finds the replay (a file, or a number of the list) before the program
// changes folder; false with one line on standard error.
bool ResolveReplay(const std::string& fileOrNumber, std::string& path);

// What the viewer shows over the replay's picture, drawn by the host's face
// (host/menu/ReplaySign) into the window's overlay.
class WatchSign {
public:
    virtual ~WatchSign() = default;
    // After each frame shown: the speed (1, or 4 while fast) and the frame.
    virtual void Shown(int speed, int64_t frame) = 0;
    // The replay is over: its last picture stays, with "end of replay",
    // until a key or a button is pressed or the window is closed.
    virtual void Ended() = 0;
};

// Plays it on `machine` (the real back end, already made); returns the
// program's exit status.  The caller shuts the back end down afterwards.
// `sign`, when given, marks the picture as a replay and holds its end.
int WatchReplay(const std::string& path, int game, vplat::Backend& machine, WatchSign* sign = nullptr);

}  // namespace replay
