// The game's command line: `vantorel [OPTION]...` with GNU-style long
// options (`--scale 2` or `--scale=2`), each a row of the option table
// (OptionTable.h), which also gives the help.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "OptionTable.h"

namespace vplat {

struct CommandLine {
    // The one line that describes what is wrong (without the "vantorel: "
    // prefix); empty when the command line is good.
    std::string error;
    LaunchRequest launch;
    // The options as given, in order, each checked: the row of the table
    // and its value (a switch's: the value it stores).  ApplyCommandLine stores them again over the settings
    // file's values, so that the command line wins.
    struct Given {
        const OptionRow* row;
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
