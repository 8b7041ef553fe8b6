// What a replay's header claims, held against what its run did.  A header
// claims the frames, the games (each one's frames, stage, weapon, score,
// place and end), the state hashes and the final state; --verify replays
// the input, keeps the same facts itself, and trusts no claim the run does
// not bear out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ReplayFile.h"

namespace replay {

// What a run of a replay's input did.
struct RunFacts {
    Checkpoint final;                           // the state when the run ended
    std::vector<GameEntry> games;               // the games it played
    std::vector<std::optional<uint64_t>> hashAt;  // per claimed hash: the state there, if reached
};

// The claimed hashes' indices in the order of their frames.
std::vector<size_t> HashOrder(const ReplayHeader& claimed);

// The first claim the facts do not bear out, in words that name it
// ("game 1 score: the replay says 99999, the run scored 0"); empty when
// every claim holds.  The states come first, in frame order: a run that
// went another way is told where, before what it made differs.
std::string FirstFalseClaim(const ReplayHeader& claimed, const RunFacts& run);

// What the run did, a line each, for --verify to show.
std::string DescribeRun(const RunFacts& run);

}  // namespace replay
