// The player's own folder: where an installed game keeps its scores.
#pragma once

namespace vplat {

// The game finds its data and ranking.txt in the working directory.  When
// that directory holds no cg.qda (the game was started from a menu or an
// unrelated shell) and an installed copy of the data is found, this makes
// $XDG_DATA_HOME/vantorel (default ~/.local/share/vantorel), links the
// installed data into it and changes into it.  The installed data is looked
// for beside the program first (a tree installed under another prefix), then
// in installedDataDir.  When that folder cannot be made or used (a file in
// its place or on the way, a read-only or full file system, no home
// folder), the game changes into the installed data itself and the session
// writes no file at all (NoWriteSession.h), with one line on standard error
// saying where the scores could not be kept and why.  Returns whether it
// changed directory.
bool EnterPlayerFolder(const char* installedDataDir);

}  // namespace vplat
