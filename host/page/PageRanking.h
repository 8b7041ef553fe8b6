// The page's ranking save: the game's save after a ranking entry goes
// through the browser's storage, whose transaction is the desktop's lock.
#pragma once

#include <string>

namespace vpage {

// From now on, a ranking entry is saved to `playerFolder`/ranking.txt in
// the storage's transaction instead of straight to the file.
void UseStorageForRanking(const std::string& playerFolder);

}  // namespace vpage
