// The stored replays: replays/ in the player's folder, one file per session
// named after its start (UTC), written whole when a game's ranking entry is
// made, at every game over and at exit, and pruned at exit to every replay
// that holds an entry of the player's top-ten tables, the 50 newest others
// that hold a game, and the 5 newest sessions without a game.  Beside a
// replay this game recorded or --verify accepted, NAME.replay.verified
// holds the fingerprint of the text it vouches for.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ReplayFile.h"
#include "VerifiedMark.h"

namespace replay {

inline constexpr int KeptOthers = 50;
inline constexpr int KeptWithoutGames = 5;
inline constexpr const char* ReplaySuffix = ".replay";

// replays/ in the player's folder; empty when no home folder is known.
std::string ReplayFolder();

// The session's start as written in the replay, and as its file name.
struct SessionStart {
    std::string written;  // "2026-12-18 19:40:12 UTC"
    std::string stem;     // "2026-12-18_19-40-12"
};
SessionStart Now();

// Saves one session's replay: the first save takes a name no other session
// has (never replacing a file), later saves replace it whole.
class ReplaySaver {
public:
    ReplaySaver(std::string folder, std::string stem);
    // One line on standard error when it fails; the game goes on.
    bool Save(const std::string& text);
    const std::string& Path() const { return path_; }

private:
    std::string folder_, stem_, path_;
    std::string lastFailure_;
};

// One stored replay as the listing shows it: the header's date, frames
// and games, and whether its text is one this game recorded or verified
// (an edited or foreign file is not, whatever its header says).
struct StoredReplay {
    std::string path;
    ReplayHeader header;
    bool verified = false;
};

// The readable replays of a folder, newest first by the start written in
// them (number 1 is the newest).
std::vector<StoredReplay> ListReplays(const std::string& folder);

// Whether one of the replay's games is an entry of the tables as they are.
bool HoldsTopTenEntry(const ReplayHeader& header, const int32_t ranking[90]);

// Deletes, beyond the 5 newest, the replays with no game, and, when the
// player's own tables are known (`ranking` not null), the replays that
// hold a game but no top-ten entry, beyond the 50 newest of them.  Never
// `own` (the session's own replay), never a file that is not a readable
// replay.
void PruneReplays(const std::string& folder, const int32_t* ranking, const std::string& own);

// Replay temporaries a killed session left (older than a minute, so that
// another session's save in progress is not one of them); returns how many
// were removed.
int RemoveStaleTemporaries(const std::string& folder);

// `vantorel --replays`: the list on `out`; returns the exit status.
int PrintReplayList(const std::string& folder, std::FILE* out);

// A file name, or the number of a stored replay in the list.
bool FindReplay(const std::string& fileOrNumber, const std::string& folder, std::string& path,
                std::string& why);

// The whole file; false with the reason.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& why);
// The same without a copy of it, for a replay about to be run.
bool ReadReplayBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& why);

}  // namespace replay
