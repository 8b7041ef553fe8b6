// The option table of the game's command line, its parser and its help.
#include "CommandLine.h"

#include <unistd.h>

#include <climits>
#include <string_view>

#include "OptionValues.h"

#ifndef VANTOREL_VERSION
#define VANTOREL_VERSION "unknown"
#endif

namespace vplat {

namespace {

struct Targets {
    HostOptions& host;
    LaunchRequest& launch;
};

struct OptionRow {
    const char* name;      // the long name, without "--"
    char shortName;        // a one-letter alias, or 0
    const char* argument;  // the argument's name in the help, or nullptr for a switch
    const char* help;
    // Stores the option (a switch gets ""); false when the value is not one
    // the option takes, and `expected` says what it takes.
    bool (*store)(std::string_view value, Targets& to);
    const char* expected;
};

template <typename T>
bool Assign(std::optional<T> parsed, T& field) {
    if (!parsed) return false;
    field = *parsed;
    return true;
}

std::optional<int> ParseReplayGame(std::string_view v) {
    if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const int n = std::stoi(std::string(v));
    return n >= 1 ? std::optional<int>(n) : std::nullopt;
}

// A file named on the command line means the file as the shell sees it;
// the game later plays from another folder, so relative names are made
// absolute now.
bool FileName(std::string_view value, std::string& field) {
    if (value.empty()) return false;
    field = value;
    char here[PATH_MAX];
    if (value.front() != '/' && getcwd(here, sizeof here)) field = std::string(here) + "/" + field;
    return true;
}

// One row per option, in the order --help lists them.
const OptionRow OptionRows[] = {
    {"help", 'h', nullptr, "show this help and exit",
     [](std::string_view, Targets& to) { to.launch.help = true; return true; }, nullptr},
    {"version", 'V', nullptr, "show the version and exit",
     [](std::string_view, Targets& to) { to.launch.version = true; return true; }, nullptr},
    {"fullscreen", 0, nullptr, "start in full screen",
     [](std::string_view, Targets& to) { to.host.fullScreen = true; return true; }, nullptr},
    {"window", 0, nullptr, "start in a window",
     [](std::string_view, Targets& to) { to.host.fullScreen = false; return true; }, nullptr},
    {"scale", 0, "N", "window size, N times 640 x 480 (1 to 8, or auto)",
     [](std::string_view v, Targets& to) { return Assign(ParseWindowScale(v), to.host.windowScale); },
     "auto or a whole number from 1 to 8"},
    {"scaling", 0, "MODE", "picture scaling: sharp, integer, nearest, smooth",
     [](std::string_view v, Targets& to) { return Assign(ParseScaling(v), to.host.scaling); },
     "sharp, integer, nearest or smooth"},
    {"pacing", 0, "MODE", "frame timing: sleep (saves power) or spin",
     [](std::string_view v, Targets& to) { return Assign(ParsePacing(v), to.host.pacing); }, "sleep or spin"},
    {"pause-on-focus-loss", 0, "yes|no", "pause when the window loses focus",
     [](std::string_view v, Targets& to) { return Assign(ParseSwitch(v), to.host.pauseOnFocusLoss); },
     "yes or no"},
    {"mute", 0, nullptr, "no sound effects and no music",
     [](std::string_view, Targets& to) { to.host.mute = true; return true; }, nullptr},
    // The way back from "mute = yes" in the settings file for one run.
    {"sound", 0, nullptr, "play sound even with mute = yes in the settings",
     [](std::string_view, Targets& to) { to.host.mute = false; return true; }, nullptr},
    {"effects-volume", 0, "N", "volume of the sound effects, 0 to 100",
     [](std::string_view v, Targets& to) { return Assign(ParseVolume(v), to.host.effectsVolume); },
     "a whole number from 0 to 100"},
    {"music-volume", 0, "N", "volume of the music, 0 to 100",
     [](std::string_view v, Targets& to) { return Assign(ParseVolume(v), to.host.musicVolume); },
     "a whole number from 0 to 100"},
    {"soundfont", 0, "FILE", "the SoundFont (.sf2) for the music",
     [](std::string_view v, Targets& to) { return FileName(v, to.host.soundFont); }, "a file name"},
    {"settings", 0, "FILE", "read the settings from FILE",
     [](std::string_view v, Targets& to) { return FileName(v, to.launch.settingsPath); }, "a file name"},
    {"write-settings", 0, nullptr, "write the settings file, then exit",
     [](std::string_view, Targets& to) { to.launch.writeSettings = true; return true; }, nullptr},
    {"frame-times", 0, "FILE", "write the time of every frame to FILE",
     [](std::string_view v, Targets& to) { return FileName(v, to.host.frameTimesPath); }, "a file name"},
    {"replays", 0, nullptr, "list the stored replays and exit",
     [](std::string_view, Targets& to) { to.launch.listReplays = true; return true; }, nullptr},
    {"replay", 0, "FILE|N", "watch a replay: a file, or a number from --replays",
     [](std::string_view v, Targets& to) {
         // A number names a stored replay; a file is found before the game
         // changes folder.
         if (v.empty()) return false;
         to.launch.replay = v;
         return true;
     },
     "a file name or a number"},
    {"game", 0, "N", "with --replay: start at game N's weapon select",
     [](std::string_view v, Targets& to) { return Assign(ParseReplayGame(v), to.launch.replayGame); },
     "a game number from 1"},
};

constexpr int OptionRowCount = sizeof OptionRows / sizeof OptionRows[0];

int FindLong(std::string_view name) {
    for (int row = 0; row < OptionRowCount; ++row)
        if (name == OptionRows[row].name) return row;
    return -1;
}

int FindShort(char letter) {
    for (int row = 0; row < OptionRowCount; ++row)
        if (OptionRows[row].shortName != 0 && OptionRows[row].shortName == letter) return row;
    return -1;
}

std::string Spelled(const OptionRow& row) { return std::string("--") + row.name; }

// Reads the option at argv[*at] (and its value, moving *at past it);
// returns the error line, or "" when it was good.
std::string ParseOne(int argc, const char* const* argv, int* at, Targets& to, CommandLine& line) {
    const std::string_view word = argv[*at];
    int row = -1;
    std::optional<std::string_view> value;
    if (word.size() > 2 && word.substr(0, 2) == "--") {
        std::string_view name = word.substr(2);
        if (auto equals = name.find('='); equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        row = FindLong(name);
    } else if (word.size() == 2 && word[0] == '-') {
        row = FindShort(word[1]);
    } else if (word.empty() || word[0] != '-') {
        return "unexpected argument '" + std::string(word) + "'";
    }
    if (row < 0) return "unknown option '" + std::string(word) + "'";

    const OptionRow& option = OptionRows[row];
    if (option.argument == nullptr && value) return Spelled(option) + " takes no value";
    if (option.argument != nullptr && !value) {
        if (*at + 1 >= argc) return Spelled(option) + " needs " + option.argument + ": " + option.expected;
        value = argv[++*at];
    }
    const std::string text(value.value_or(""));
    if (!option.store(text, to))
        return Spelled(option) + ": '" + text + "' is not " + option.expected;
    line.given.push_back({row, text});
    return "";
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    HostOptions scratch;
    Targets to{scratch, line.launch};
    for (int at = 1; at < argc && line.error.empty(); ++at) line.error = ParseOne(argc, argv, &at, to, line);
    if (line.error.empty() && line.launch.replayGame != 0 && line.launch.replay.empty())
        line.error = "--game goes with --replay";
    return line;
}

void ApplyCommandLine(const CommandLine& commandLine, HostOptions& options) {
    LaunchRequest scratch;
    Targets to{options, scratch};
    for (const CommandLine::Given& given : commandLine.given) OptionRows[given.row].store(given.value, to);
}

std::string UsageText() {
    std::string text =
        "Usage: vantorel [OPTION]...\n"
        "Plays vantorel, a 2D shooter, in a window.\n"
        "\n"
        "Options:\n";
    for (const OptionRow& option : OptionRows) {
        std::string left = "  ";
        left += option.shortName ? std::string("-") + option.shortName + ", " : std::string("    ");
        left += Spelled(option);
        if (option.argument) left += std::string(" ") + option.argument;
        // A long option name puts its help on a line of its own.
        constexpr std::size_t HelpColumn = 30;
        if (left.size() >= HelpColumn) left += "\n";
        left.resize(left.size() < HelpColumn ? HelpColumn : left.size() + HelpColumn, ' ');
        text += left + option.help + "\n";
    }
    text +=
        "\n"
        "Settings are read from $XDG_CONFIG_HOME/vantorel/vantorel.ini (by default\n"
        "~/.config/vantorel/vantorel.ini); options on the command line win over them.\n";
    return text;
}

std::string VersionText() { return "vantorel " VANTOREL_VERSION "\n"; }

std::optional<int> AnswerWithoutPlaying(const CommandLine& commandLine, std::FILE* out, std::FILE* err) {
    if (!commandLine.error.empty()) {
        std::fprintf(err, "vantorel: %s\n%s", commandLine.error.c_str(), UsageText().c_str());
        return UsageExitStatus;
    }
    if (commandLine.launch.help) {
        std::fputs(UsageText().c_str(), out);
        return 0;
    }
    if (commandLine.launch.version) {
        std::fputs(VersionText().c_str(), out);
        return 0;
    }
    return std::nullopt;
}

}  // namespace vplat
