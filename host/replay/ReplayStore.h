// The stored replays: replays/ in the player's folder, one file per session
// named after its start (UTC), written whole at every game over and at
// exit, and pruned at exit to every replay that holds an entry of the
// current top-ten tables plus the 50 newest others.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ReplayFile.h"

namespace replay {

inline constexpr int KeptOthers = 50;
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

struct StoredReplay {
    std::string path;
    ReplayHeader header;
};

// The readable replays of a folder, newest first (number 1 is the newest).
std::vector<StoredReplay> ListReplays(const std::string& folder);

// Whether one of the replay's games is an entry of the tables as they are.
bool HoldsTopTenEntry(const ReplayHeader& header, const int32_t ranking[90]);

// Deletes the replays that hold no top-ten entry, beyond the 50 newest of
// them.  Files that are not readable replays are left alone.
void PruneReplays(const std::string& folder, const int32_t ranking[90]);

// `vantorel --replays`: the list on `out`; returns the exit status.
int PrintReplayList(const std::string& folder, std::FILE* out);

// A file name, or the number of a stored replay in the list.
bool FindReplay(const std::string& fileOrNumber, const std::string& folder, std::string& path,
                std::string& why);

// The whole file; false with the reason.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& why);

}  // namespace replay
