// The replay file: a vantorel-sim input script whose comment lines carry
// what else decides and proves the run (docs/replay-format.md).
//
// Writing happens only when a replay is saved (at a game over and at exit),
// never in a frame; reading happens before a replay is played.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// The format this program writes and reads.
inline constexpr int FormatVersion = 1;
// State hashes are taken after every frame whose number is a multiple of this.
inline constexpr int64_t HashInterval = 250;

// How long a session can be recorded: whichever comes first.  A reader
// refuses a replay that claims more than these.
inline constexpr int64_t MaxFrames = 30000000;   // 6 days 22 h 40 min at 50 frames a second
inline constexpr int64_t MaxRuns = 1 << 20;      // changes of the input
inline constexpr int64_t MaxGames = 10000;      // the last one recorded to its game over
inline constexpr int64_t MaxRunLength = 1000000000;  // the longest line a script may hold
inline constexpr int64_t MaxHashLines = MaxFrames / HashInterval + 1;
// The polls of the longest recording: the start-up sample, one a frame, and
// the one at which the window closed.
inline constexpr int64_t MaxPolls = MaxFrames + 2;
// The game's score is a 32-bit number.
inline constexpr int64_t MinScore = INT32_MIN, MaxScore = INT32_MAX;

// The game's version: a replay of another version is refused.
const char* GameVersion();

struct GameEntry {
    int64_t first = 0;  // the frame that entered this game's weapon select
    int64_t last = 0;   // the frame at whose end the game was over (or the session ended)
    int32_t stage = 0;  // start stage, 1..3
    int32_t weapon = 0; // 0 ROTATE, 1 CURVE, 2 LOCK ON
    int64_t score = 0;
    int32_t place = 0;  // place won in the stage's table, 0 when none
    bool over = false;  // false: the session ended during the game
};

struct Checkpoint {
    int64_t frame = 0;
    uint64_t hash = 0;
};

struct ReplayHeader {
    int format = FormatVersion;
    std::string gameVersion;
    std::string started;  // "YYYY-MM-DD HH:MM:SS UTC"
    int64_t frames = 0;   // frames the session ran
    bool cut = false;     // the session ran on past the longest recording
    int32_t ranking[90] = {};
    std::vector<GameEntry> games;
    std::vector<Checkpoint> hashes;  // ascending frames, every HashInterval
    Checkpoint final;                // the state when the session ended
};

// The comment lines of the header, each ended by "\n".
void WriteHeader(const ReplayHeader& header, std::string& out);

// Reads the header's comment lines (the script lines are left to the script
// parser).  False with a one-line reason, its quoted text escaped, for a
// file that is not a replay, one of another format, or a damaged header
// line: one not exactly as the recorder writes it, or claiming more games,
// hash lines or frames than a recording holds.
bool ReadHeader(std::string_view text, ReplayHeader& header, std::string& why);

const char* WeaponName(int32_t weapon);

}  // namespace replay
