// The player's own folder: where an installed game keeps its scores.
#pragma once

namespace vplat {

// The game finds its data and ranking.txt in the working directory.  When
// that directory holds no cg.qda (the game was started from a menu or an
// unrelated shell) and an installed copy of the data is found, this makes
// $XDG_DATA_HOME/vantorel (default ~/.local/share/vantorel), links the
// installed data into it and changes into it.  The installed data is looked
// for beside the program first (a tree installed under another prefix), then
// in installedDataDir.  Returns whether it changed directory; a failure is
// one line on standard error and leaves the working directory as it was.
bool EnterPlayerFolder(const char* installedDataDir);

}  // namespace vplat
