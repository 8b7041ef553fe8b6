// The page: a canvas for the picture, the page's keyboard and pads, WebAudio
// for the effects and an audio element for the rendered tune.  The page's
// entry installs it before anything else runs; frames are driven by the
// page's animation frames, one Step of the application at a time.
#pragma once

#include "Backend.h"

namespace vplat::web {

Backend MakeWebBackend();

// The page's clock for the step about to run, in milliseconds: the
// scheduled moment of its frame.  The game's frame wait reads it, so a
// frame the page decided to run is never waited for again.
void BeginStep(uint32_t scheduledMs);

// One line on the page for the player (storage refused, a file set aside),
// beside the same line on the console.
void ShowNotice(const char* text);

}  // namespace vplat::web
