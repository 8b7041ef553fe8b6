// The game's command line parsed and its help printed, from the option table.
#include "CommandLine.h"

#include <optional>
#include <string_view>

#include "os/FileRead.h"

#ifndef VANTOREL_VERSION
// Must be a quoted string, since VersionText joins it to the literals beside it.
#define VANTOREL_VERSION "unknown"
#endif

namespace vplat {

namespace {

// The row's address ends up in CommandLine::given, so the table must stay in place while a parsed
// line is in use.
const OptionRow* FindShort(char letter) {
    for (const OptionRow& row : OptionTable())
        if (row.shortName != 0 && row.shortName == letter) return &row;
    return nullptr;
}

std::string Spelled(const OptionRow& row) { return std::string("--") + row.name; }

// Reads the option at argv[*at] (and its value, moving *at past it);
// returns the error line, or "" when it was good.
std::string ParseOne(int argc, const char* const* argv, int* at, OptionTargets& to, CommandLine& line) {
    const std::string_view word = argv[*at];
    const OptionRow* row = nullptr;
    std::optional<std::string_view> value;
    if (word.size() > 2 && word.substr(0, 2) == "--") {
        std::string_view name = word.substr(2);
        if (auto equals = name.find('='); equals != std::string_view::npos) {
            // Split at the first '=': "--replay=a=b" gives the name replay and the value "a=b",
            // and "--replay=" a value that is present but empty.
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        row = FindOption(name);
    } else if (word.size() == 2 && word[0] == '-') {
        // Exactly one letter: "-xy" matches no branch and is reported as unknown.
        row = FindShort(word[1]);
    } else if (word.empty() || word[0] != '-') {
        return "unexpected argument '" + std::string(word) + "'";
    }
    if (!row) return "unknown option '" + std::string(word) + "'";

    const OptionRow& option = *row;
    if (option.argument == nullptr && value) return Spelled(option) + " takes no value";
    if (option.argument != nullptr && !value) {
        if (*at + 1 >= argc) return Spelled(option) + " needs " + option.argument + ": " + option.expected;
        // The next word is taken as the value even if it starts with a dash, and *at moves on so
        // that the caller's loop skips it.
        value = argv[++*at];
    }
    std::string text(value ? *value : option.switchValue);
    // A file named on the command line means the file as the shell sees
    // it; the game later plays from another folder, so a relative name is
    // made absolute now.
    const bool noFile = option.isFile && text.empty();
    if (option.isFile && !noFile) text = FullPath(text);
    // store both checks the value and writes it; an empty file name is refused before it gets
    // there.
    if (noFile || !option.store(text, to))
        return Spelled(option) + ": '" + text + "' is not " + option.expected;
    // Only values that store accepted are recorded, which is why ApplyCommandLine does not look at
    // its result.
    line.given.push_back({row, text});
    return "";
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    // Settings go into a throwaway here, just to be checked, while launch requests go straight
    // into line.launch; ApplyCommandLine later writes the settings for real.
    HostOptions scratch;
    OptionTargets to{scratch, line.launch};
    for (int at = 1; at < argc && line.error.empty(); ++at) line.error = ParseOne(argc, argv, &at, to, line);
    // Checked after the loop, so that the two options may come in either order.
    if (line.error.empty() && line.launch.replayGame != 0 && line.launch.replay.empty())
        line.error = "--game goes with --replay";
    return line;
}

void ApplyCommandLine(const CommandLine& commandLine, HostOptions& options) {
    LaunchRequest scratch;
    OptionTargets to{options, scratch};
    // In the order typed, so the last of a repeated option wins. Launch requests go to scratch, as
    // the parse has kept them already.
    for (const CommandLine::Given& given : commandLine.given) given.row->store(given.value, to);
}

std::string UsageText() {
    std::string text =
        "Usage: vantorel [OPTION]...\n"
        "Plays vantorel, a 2D shooter, in a window.\n"
        "\n"
        "Options:\n";
    for (const OptionRow& option : OptionTable()) {
        std::string left = "  ";
        left += option.shortName ? std::string("-") + option.shortName + ", " : std::string("    ");
        left += Spelled(option);
        if (option.argument) left += std::string(" ") + option.argument;
        // A long option name puts its help on a line of its own.
        constexpr std::size_t HelpColumn = 30;
        // A left part of 25 characters is padded to 30; one of 32 gets a line break and 30 spaces,
        // so its help starts in the same column below.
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

// Returns the exit status when there is nothing to play, or nullopt to go on. An error is looked
// at first, so a bad option after --help prints the error and not just the help.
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
