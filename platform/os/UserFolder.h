// The player's own folders: where an installed game keeps its scores, where
// the settings live, and the making of folders.
#pragma once

#include <string>

namespace vplat {

// The data the game reads from its folder besides ranking.txt, which is the
// player's own: what a player folder or a replay's play folder links to.
inline constexpr const char* GameDataNames[] = {"cg.qda", "wave", "music.mid"};

// The game finds its data and ranking.txt in the working directory.  When
// that directory holds no cg.qda (the game was started from a menu or an
// unrelated shell) and an installed copy of the data is found, this makes
// $XDG_DATA_HOME/vantorel (default ~/.local/share/vantorel), links the
// installed data into it and changes into it.  The data is looked for
// beside the program first (a build tree's data/, then a tree installed
// under another prefix), then in installedDataDir; when there is none but
// the player's folder already links some, the game plays there.  When that folder cannot be made or used (a file in
// its place or on the way, a read-only or full file system, no home
// folder), the game changes into the installed data itself and the session
// writes no file at all (NoWriteSession.h), with one line on standard error
// saying where the scores could not be kept and why.  Returns whether it
// changed directory.
bool EnterPlayerFolder(const char* installedDataDir);

// $XDG_DATA_HOME/vantorel or ~/.local/share/vantorel; empty when no home
// folder is known.
std::string PlayerFolderPath();

// $XDG_CONFIG_HOME/vantorel (a relative XDG_CONFIG_HOME is ignored), by
// default ~/.config/vantorel; "" when no home folder is known.
std::string SettingsFolder();

// Makes the folder and its parents (mode 0700 for those it makes); false,
// with one line on standard error, when it cannot.
bool MakeFolders(const std::string& path);
// The same, saying why not in `problem` ("cannot create PART (reason)")
// instead.
bool MakeFolders(const std::string& path, std::string& problem);

// Makes a folder the player shares with other programs (the pictures'
// folder) and its parents, mode 0755 for those it makes; true when it is a
// folder afterwards.  Says nothing.
bool MakeSharedFolders(const std::string& path);

// Whether the folder is a game folder: anything named cg.qda, even a broken
// link, marks one (a build tree, a test's data folder, a player's copy),
// and its faults are for the readers to report.
bool MarksGameFolder(const std::string& folder);

// Whether the folder holds any of GameDataNames, even a broken link: a
// folder the player named plays with whatever part of the data is there.
bool HoldsGameData(const std::string& folder);

// The folder whose data the game would play with, as a full path: the
// working directory when it holds cg.qda, else the data beside the program
// (a build tree's data/, then the installed layout), else
// installedDataDir, else the player's folder when it holds data.  Empty
// when there is none.
std::string FindGameData(const char* installedDataDir);

// When FindGameData finds nothing: the start of a line, without the
// program's prefix, naming every folder looked in.
std::string NoGameDataLine(const char* installedDataDir);

}  // namespace vplat
