// The input script of vantorel-sim: hold lines "COUNT KEYS" and "close".
#pragma once

#include <string>

#include "script/ScriptPlayer.h"

namespace replay {

// Parses a whole script.  On a bad line returns false and sets `error` to
// "line N: <what is wrong>: <the line>".
bool ParseScript(const std::string& text, vplat::Script& out, std::string& error);

}  // namespace replay
