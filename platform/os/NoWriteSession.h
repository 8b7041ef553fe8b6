// A session that writes no file at all.
//
// When the player's own folder cannot be used, the game plays from the
// installed data directly and keeps its tables in memory; no file may then
// appear anywhere else (not in the installed data, not in whatever folder
// the game was started from).  Every file write of the game and its host
// features goes through platform/os/FileWrite.h, which refuses while this is
// set.
#pragma once

#include <string>

namespace vplat {

// From now on every write is refused, with `why` (one short clause, e.g.
// "/home/ann/.local/share/vantorel cannot be used") as the reason.
void StartNoWriteSession(const std::string& why);

// The reason when this session writes nothing, else nullptr.
const char* NoWriteSessionReason();

}  // namespace vplat
