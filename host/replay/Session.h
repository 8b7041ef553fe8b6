// Recording the game's session: the glue between the entry file and the
// recorder, the frame hook and the store.
#pragma once

#include "Backend.h"

namespace replay {

// Puts the recorder between `backend` and the game and hooks it to every
// frame; `backend` is then the one to install.
void StartRecording(vplat::Backend& backend);
// Once the game's loop has ended, before the main form is destroyed.
void EndRecording();
// After the main form is destroyed (the ranking saved): writes the replay
// and prunes the stored ones.
void SaveRecording();

}  // namespace replay
