// F12: the game's picture saved as a PNG in the player's pictures folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace vhost {

// The folders a screenshot may go to, best first: $XDG_PICTURES_DIR/vantorel
// (from the environment or user-dirs.dirs), ~/Pictures/vantorel, then the
// per-user data folder ($XDG_DATA_HOME/vantorel or ~/.local/share/vantorel).
std::vector<std::string> ScreenshotFolders();

// The file name for a picture taken at `when` (local time), with `n` > 1
// for the n-th picture of the same second.
std::string ScreenshotName(std::time_t when, int n);

// Saves the picture as a new file, complete or not at all, in the first
// folder that takes it; one line on standard error says where, or why not.
// Returns the path written ("" on failure).
std::string SaveScreenshot(const uint32_t* pixels, int width, int height);

}  // namespace vhost
