// Watching a replay file in the page, in place of the game (whose session
// has ended).
#pragma once

#include "Backend.h"

namespace vpage {

// False, with a notice on the page, when the file cannot be watched.
// StopWatching after the application's last step.
bool StartWatching(const char* path, const vplat::Backend& machine);
void StopWatching();

}  // namespace vpage
