// The player's settings file on disk: where it lives, reading it at
// start-up, and writing it when the player asks (--write-settings).  The
// game never writes it otherwise.
#pragma once

#include <string>
#include <vector>

#include "HostOptions.h"
#include "SettingsFile.h"
#include "os/UserFolder.h"

namespace vplat {

// SettingsFolder() (os/UserFolder.h)/vantorel.ini, or "".
std::string StandardSettingsPath();

// Reads `path` into `options` and records it in options.settingsPath.
// A missing file at the standard place is normal and says nothing; a file
// the player named (`named`) that is missing, a folder or unreadable is
// one line on stderr, and every bad line is one line; the game goes on
// with the defaults for what could not be read.
void LoadSettings(const std::string& path, bool named, const BindingNames& names, HostOptions& options);

// Writes every setting of `options` to `path`, making its folder.  A file
// already there is first kept under the first free name PATH.old,
// PATH.old.1, ... and the player is told so.  Says on stdout what it did,
// or on stderr why it could not; returns the exit status (0 or 1).
int WriteSettings(const std::string& path, const HostOptions& options);

// Saves the settings `names` at their values in `options` into the file at
// `path` at once, as the menu changes them: the file is replaced whole in
// one step (never half written), keeping every other line of it; a missing
// file is made with just those lines.  False with the reason (the game
// goes on with the settings in force).
bool SaveChangedSettings(const std::string& path, const HostOptions& options, const std::vector<std::string>& names,
                         std::string& why);

}  // namespace vplat
