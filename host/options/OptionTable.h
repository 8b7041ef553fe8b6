// The one table of what a player can choose when the game starts: a row per
// option, from which the command line is parsed, --help is printed, the
// settings file is read and written, the man page's option list is made and
// the tests draw their lists.  A new option is one new row (and, when it
// asks for something other than a host option, one new field of
// LaunchRequest).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "HostOptions.h"

namespace vplat {

// What the command line asks the program to do, besides the host options.
struct LaunchRequest {
    bool help = false;
    bool version = false;
    bool writeSettings = false;
    std::string settingsPath;  // --settings FILE; empty: the standard place
    bool listReplays = false;  // --replays
    std::string replay;        // --replay FILE|NUMBER: watch it instead of playing
    int replayGame = 0;        // --game N: from game N's weapon select; 0: from start-up
};

// Where a row's value goes.
struct OptionTargets {
    HostOptions& host;
    LaunchRequest& launch;
};

struct OptionRow {
    const char* name;         // the long option without "--", and the setting's name
    char shortName;           // a one-letter alias on the command line, or 0
    // The argument's name in the help, or nullptr for a switch: on the
    // command line it takes no value and stores `switchValue`.
    const char* argument;
    const char* switchValue;
    // A file name: on the command line it may not be empty and is taken
    // from the folder the game was started in.
    bool isFile;
    const char* help;         // the line --help prints
    const char* expected;     // what a good value is, for complaints
    // Stores the value; false when it is not one the option takes.
    bool (*store)(std::string_view value, OptionTargets& to);
    // A setting of the settings file too: the comment --write-settings puts
    // above it, and its value as written.  nullptr: the command line only.
    const char* comment;
    std::string (*show)(const HostOptions& from);
    const char* manual;       // the man page's paragraph, in troff
};

// Every row, in the order --help, the man page and the settings file list them.
std::span<const OptionRow> OptionTable();

// The row of a name, or nullptr.
const OptionRow* FindOption(std::string_view name);

}  // namespace vplat
