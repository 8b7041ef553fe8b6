// The page: a canvas for the picture, the page's keyboard and pads, WebAudio
// for the effects and an audio element for the rendered tune.  The page's
// entry installs it before anything else runs; frames are driven by the
// page's animation frames, one Step of the application at a time.
#pragma once

#include <string>

#include "Backend.h"

namespace vplat::web {

Backend MakeWebBackend();

// The page's clock for the step about to run, in milliseconds: the
// scheduled moment of its frame.  The game's frame wait reads it, so a
// frame the page decided to run is never waited for again.
void BeginStep(uint32_t scheduledMs);

// The player's files: restores the stored ones under `root` and then calls
// the exported vantorel_start_game; saves the ranking file at this path in
// the storage's transaction, which calls the exported
// vantorel_save_ranking_now inside it; stores the files that changed
// (replays, set-aside files).
void LoadStoredFiles(const char* root);
void SaveRankingInStorage(const std::string& rankingPath);
void StoreChangedFiles();
// The same after start-up, with the ranking the start-up made (the defaults
// in place of a missing or damaged one).
void StoreStartUpFiles();

// Whether the page knows a key by this name ("Z", "Keypad 8") or a pad
// button by this name ("a", "start"): the settings reader's checks.
bool IsWebKeyName(const std::string& name);
bool IsWebPadButtonName(const std::string& name);

// One line on the page for the player (storage refused, a file set aside),
// beside the same line on the console.
void ShowNotice(const char* text);

}  // namespace vplat::web
