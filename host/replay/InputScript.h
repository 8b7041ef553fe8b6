// The input script of vantorel-sim: hold lines "COUNT KEYS" and "close".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/ScriptPlayer.h"

namespace replay {

// Parses a whole script.  On a bad line returns false and sets `error` to
// "line N: <what is wrong>: <the line>".
bool ParseScript(const std::string& text, vplat::Script& out, std::string& error);

// What a replay's script may hold: no more than the recorder writes, so
// that a file claiming more is refused as it is read, before it can take
// memory or run for days.
struct ScriptLimits {
    int64_t runs;   // lines of polls
    int64_t polls;  // polls in all
};
bool ParseScript(std::string_view text, vplat::Script& out, std::string& error,
                 const ScriptLimits& limits);

}  // namespace replay
