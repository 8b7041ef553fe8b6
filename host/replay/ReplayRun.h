// A replay made ready to run: read and checked, its script parsed, the
// frames of the game asked for, and a play folder in which the game finds
// the data and the replay's own ranking tables (never the player's).
//
// The sim's --replay and --verify and the game's window playback all start
// from here; whatever they do with the frames is their own business.
#pragma once

#include <cstdint>
#include <string>

#include "ReplayFile.h"
#include "script/ScriptPlayer.h"

namespace replay {

struct ReplayRun {
    std::string file;
    replay::ReplayHeader header;
    vplat::Script script;
    int64_t firstShown = 0;  // frames before this one run but are not shown
    int64_t lastFrame = -1;  // the last frame to run; -1: the whole replay
    std::string playFolder;  // a fresh temporary folder; RemovePlayFolder ends it
    uint64_t fingerprint = 0;  // of the whole file, to mark it verified
};

enum class ReplayProblem {
    None,
    Unreadable,    // not a replay, damaged, or no such game: a usage error
    OtherVersion,  // recorded by another version of the game
    NoData,        // the game's data is nowhere to be found
};

// `game` 0 is the whole replay; 1..N one game, from the frame that entered
// its weapon select to the frame its game was over.  `dataDir` empty: the
// data the game itself would find.  `why` is one line without a prefix.
ReplayProblem PrepareReplay(const std::string& file, int64_t game, const std::string& dataDir,
                            ReplayRun& out, std::string& why);

// Deletes the play folder and what the run left in it.
void RemovePlayFolder(const std::string& folder);

}  // namespace replay
