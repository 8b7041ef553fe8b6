// The game's command line: `vantorel [OPTION]...` with GNU-style long
// options (`--scale 2` or `--scale=2`).  Every option is one row of a table
// in CommandLine.cpp: its name, its argument, its help line and the
// function that stores its value, so a new option is one new row (and,
// when it asks for something other than a host option, one new field of
// LaunchRequest).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

struct CommandLine {
    // The one line that describes what is wrong (without the "vantorel: "
    // prefix); empty when the command line is good.
    std::string error;
    LaunchRequest launch;
    // The options as given, in order, each checked: the row of the table
    // and its value.  ApplyCommandLine stores them again over the settings
    // file's values, so that the command line wins.
    struct Given {
        int row;
        std::string value;
    };
    std::vector<Given> given;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// Stores the command line's host options into `options`.
void ApplyCommandLine(const CommandLine& commandLine, HostOptions& options);

// The usage and option list --help prints, and the --version line.
std::string UsageText();
std::string VersionText();

// Answers what needs no game: the help and version on `out` (status 0), a
// bad command line as one line and the usage on `err` (status 2).  nullopt
// when the program goes on.
std::optional<int> AnswerWithoutPlaying(const CommandLine& commandLine, std::FILE* out, std::FILE* err);

// Exit status of a bad command line.
inline constexpr int UsageExitStatus = 2;

}  // namespace vplat
