// The rows of the option table.
#include "OptionTable.h"

#include <optional>

#include "OptionValues.h"

namespace vplat {

namespace {

// Holds the option table and the small functions its rows share. A row's store function gets its
// value as text, parses it where the kind of value needs that, and writes it through OptionTargets
// into the host options or the launch request. It returns false for text it does not take, and the
// target then keeps its earlier value. Rows that are also settings have a show function, which
// turns the present value back into text. Callers walk the rows with OptionTable or look one up by
// its long name with FindOption.
template <typename T>
bool Assign(std::optional<T> parsed, T& field) {
    // An empty optional means the parser refused the text. The field is left untouched, so a bad
    // value never wipes out a default or an earlier good one.
    if (!parsed) return false;
    field = *parsed;
    return true;
}

// Takes one to six decimal digits with a value of at least 1: "3" gives 3 and "007" gives 7, while
// "", "0", "-1" and "1000000" give nullopt. Zero is refused because LaunchRequest::replayGame uses
// it for a replay that runs from start-up.
std::optional<int> ParseReplayGame(std::string_view v) {
    // These checks must come before std::stoi, which throws on text without a number and on a
    // number out of range. Six digits reach 999999 at most, which fits an int.
    if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const int n = std::stoi(std::string(v));
    return n >= 1 ? std::optional<int>(n) : std::nullopt;
}

// Both words are among those ParseSwitch takes, so a switch written to the settings file is read
// back as the same value.
std::string YesNo(bool on) { return on ? "yes" : "no"; }

// Serves both the fullscreen and the window row, which differ in their switchValue, "yes" and
// "no". They write one field, so the one stored last wins.
bool StoreFullScreen(std::string_view v, OptionTargets& to) { return Assign(ParseSwitch(v), to.host.fullScreen); }
// Shared in the same way by mute, which stores "yes", and sound, which stores "no".
bool StoreMute(std::string_view v, OptionTargets& to) { return Assign(ParseSwitch(v), to.host.mute); }

// These texts complete a complaint after "is not", as in "mute: 'maybe' is not yes or no", so each
// must read as a description of a good value.
constexpr const char* YesOrNo = "yes or no";
// The range is spelled out here, while ParseVolume checks against LargestVolume; a change to one
// needs the other changed too.
constexpr const char* Volume = "a whole number from 0 to 100";
constexpr const char* AFileName = "a file name";

// Rows are filled by position, so the entries must follow the field order of OptionRow. A row has
// both a comment and a show function or neither, because the settings writers call show as soon as
// they see a comment. `expected` is nullptr only where store always returns true and no complaint
// can arise. The lambdas capture nothing, which lets them convert to plain function pointers; they
// reach their targets through `to`.
const OptionRow Rows[] = {
    {"help", 'h', nullptr, "", false, "show this help and exit", nullptr,
     [](std::string_view, OptionTargets& to) { return to.launch.help = true; },
     nullptr, nullptr, "Show the options and exit."},
    {"version", 'V', nullptr, "", false, "show the version and exit", nullptr,
     [](std::string_view, OptionTargets& to) { return to.launch.version = true; },
     nullptr, nullptr, "Show the version and exit."},
    {"fullscreen", 0, nullptr, "yes", false, "start in full screen", YesOrNo, StoreFullScreen,
     "Start in full screen: yes or no", [](const HostOptions& o) { return YesNo(o.fullScreen); },
     "Start in full screen."},
    {"window", 0, nullptr, "no", false, "start in a window", YesOrNo, StoreFullScreen,
     nullptr, nullptr, "Start in a window."},
    {"scale", 0, "N", nullptr, false, "window size, N times 640 x 480 (1 to 8, or auto)",
     "auto or a whole number from 1 to 8",
     [](std::string_view v, OptionTargets& to) { return Assign(ParseWindowScale(v), to.host.windowScale); },
     "Window size as a multiple of 640 x 480: auto (the largest that fits) or 1 to 8",
     [](const HostOptions& o) { return WindowScaleName(o.windowScale); },
     "Make the window\n.I N\ntimes 640\\(mu480, from 1 to 8;\n.B auto\n"
     "(the default) picks the largest that fits the desktop.\n"
     "A size larger than the desktop is cut to the largest that fits, with one\n"
     "line on standard error.\nThe window opens centred and can be made no smaller than 320\\(mu240."},
    {"scaling", 0, "MODE", nullptr, false, "picture scaling: sharp, integer, nearest, smooth",
     "sharp, integer, nearest or smooth",
     [](std::string_view v, OptionTargets& to) { return Assign(ParseScaling(v), to.host.scaling); },
     "How the picture is enlarged: sharp, integer, nearest or smooth",
     [](const HostOptions& o) { return std::string(ScalingName(o.scaling)); },
     "How the picture is enlarged:\n.B sharp\n"
     "(whole multiples with crisp pixels, at least 2\\(mu, then smoothed to the final\nsize; the default),\n"
     ".B integer\n(whole multiples only, with black bars),\n.B nearest\nor\n.BR smooth ."},
    {"pacing", 0, "MODE", nullptr, false, "frame timing: sleep (saves power) or spin", "sleep or spin",
     [](std::string_view v, OptionTargets& to) { return Assign(ParsePacing(v), to.host.pacing); },
     "Frame timing: sleep (saves power) or spin (steadiest, keeps a core busy)",
     [](const HostOptions& o) { return std::string(PacingName(o.pacing)); },
     "How frames are timed:\n.B sleep\n(the default, saves power) or\n.B spin\n"
     "(steadiest, keeps a processor core busy)."},
    {"pause-on-focus-loss", 0, "yes|no", nullptr, false, "pause when the window loses focus", YesOrNo,
     [](std::string_view v, OptionTargets& to) { return Assign(ParseSwitch(v), to.host.pauseOnFocusLoss); },
     "Pause when the window loses focus: yes or no",
     [](const HostOptions& o) { return YesNo(o.pauseOnFocusLoss); },
     "Whether the game pauses when its window loses the focus."},
    {"confirm-leaving", 0, "yes|no", nullptr, false, "ask before Esc or a replay watched ends a game",
     YesOrNo, [](std::string_view v, OptionTargets& to) { return Assign(ParseSwitch(v), to.host.confirmLeave); },
     "Ask before Esc or a replay watched from the menu ends a game: yes or no",
     [](const HostOptions& o) { return YesNo(o.confirmLeave); },
     "Whether the first Esc in a game (in play or in the weapon select) pauses and asks\n"
     ".B \"back to the title?\"\nbefore the game sees it (the default); a second Esc goes on to the title,\n"
     "any other key goes back to the game.\nA replay chosen on the menu's replays page in a game asks\n"
     ".B \"end this game and watch?\"\nthe same way: Return watches it, Esc goes back to the list."},
    {"mute", 0, nullptr, "yes", false, "no sound effects and no music", YesOrNo, StoreMute,
     "No sound effects and no music: yes or no", [](const HostOptions& o) { return YesNo(o.mute); },
     "No sound effects and no music."},
    // The way back from "mute = yes" in the settings file for one run.
    {"sound", 0, nullptr, "no", false, "play sound even with mute = yes in the settings", YesOrNo, StoreMute,
     nullptr, nullptr, "Sound effects and music even when the settings file says\n.BR \"mute = yes\" ."},
    {"effects-volume", 0, "N", nullptr, false, "volume of the sound effects, 0 to 100", Volume,
     [](std::string_view v, OptionTargets& to) { return Assign(ParseVolume(v), to.host.effectsVolume); },
     "Volume of the sound effects: 0 to 100", [](const HostOptions& o) { return std::to_string(o.effectsVolume); },
     "Volume of the sound effects, 0 to 100."},
    {"music-volume", 0, "N", nullptr, false, "volume of the music, 0 to 100", Volume,
     [](std::string_view v, OptionTargets& to) { return Assign(ParseVolume(v), to.host.musicVolume); },
     "Volume of the music: 0 to 100", [](const HostOptions& o) { return std::to_string(o.musicVolume); },
     "Volume of the music, 0 to 100."},
    {"soundfont", 0, "FILE", nullptr, true, "the SoundFont (.sf2) for the music", AFileName,
     [](std::string_view v, OptionTargets& to) {
         // Any text is taken, the empty one included, and whether the file exists is not looked at
         // here. The assignment copies the characters, so `v` need not outlive the call. A
         // relative name from the settings file is completed later, in LoadSettings.
         to.host.soundFont = v;
         return true;
     },
     "SoundFont (.sf2) for the music; empty: the system's standard places",
     [](const HostOptions& o) { return o.soundFont; },
     "The SoundFont the music is played with.\n"
     "A font that cannot be used (missing, not a SoundFont 2 file, cut short,\n"
     "without presets, larger than 1\\ GiB) is named in one line on standard error,\n"
     "and the standard places are tried after it."},
    {"settings", 0, "FILE", nullptr, true, "read the settings from FILE", AFileName,
     [](std::string_view v, OptionTargets& to) {
         // This row has no comment, so it is not a setting: a "settings = ..." line inside a
         // settings file is reported as unknown.
         to.launch.settingsPath = v;
         return true;
     },
     nullptr, nullptr, "Read the settings from\n.I FILE\ninstead of the standard place."},
    {"write-settings", 0, nullptr, "", false, "write the settings file, then exit", nullptr,
     [](std::string_view, OptionTargets& to) { return to.launch.writeSettings = true; }, nullptr, nullptr,
     "Write the settings file with every setting at its present value (after the\n"
     "other options) and a comment for each, then exit.\nA file already there is kept as\n.IR FILE.old ."},
    {"frame-times", 0, "FILE", nullptr, true, "write the time of every frame to FILE", AFileName,
     [](std::string_view v, OptionTargets& to) {
         // The path is kept in the host options, yet the row has no comment, so it is neither read
         // from the settings file nor written to it.
         to.host.frameTimesPath = v;
         return true;
     },
     nullptr, nullptr,
     "Write the time of every frame to\n.IR FILE ,\n"
     "one line per frame (its number and the time in microseconds), when the game\nends.\n"
     "An existing\n.I FILE\nis never replaced: the log goes to\n.IR FILE.1 ,\nor the next free number.\n"
     "Only a regular file or a new one is written; a device or a pipe gets nothing."},
    {"replays", 0, nullptr, "", false, "list the stored replays and exit", nullptr,
     [](std::string_view, OptionTargets& to) { return to.launch.listReplays = true; }, nullptr, nullptr,
     "List the stored replays, newest first: date, length, and per game the stage,\n"
     "weapon, score and place; then exit."},
    {"replay", 0, "FILE|N", nullptr, false, "watch a replay: a file, or a number from --replays",
     "a file name or a number",
     [](std::string_view v, OptionTargets& to) {
         // A number names a stored replay; a file is found before the game
         // changes folder.
         if (v.empty()) return false;
         // The text is kept as given, without deciding here whether it is a number or a file: "12"
         // and a path are stored alike. As the row is not marked isFile, the refusal of an empty
         // value has to be made in this function.
         to.launch.replay = v;
         return true;
     },
     nullptr, nullptr,
     "Watch a replay in the window instead of playing: a file, or a number of the\nlist.\n"
     "P pauses, the right arrow held plays four times as fast, Esc ends.\nWatching never writes\n"
     ".I ranking.txt\nand records nothing."},
    {"game", 0, "N", nullptr, false, "with --replay: start at game N's weapon select", "a game number from 1",
     [](std::string_view v, OptionTargets& to) { return Assign(ParseReplayGame(v), to.launch.replayGame); },
     nullptr, nullptr,
     "With\n.BR \\-\\-replay :\nstart at game\n.IR N 's\nweapon select; the frames before run unseen at full speed."},
};

}  // namespace

// Rows has static storage, so the span and pointers to its rows stay valid for the whole run.
// CommandLine::Given relies on this when it keeps a row by pointer.
std::span<const OptionRow> OptionTable() { return Rows; }

// Compares the whole long name and minds upper and lower case: "mute" is found, "Mute" and the
// short "h" are not. The first match is returned, so names must be unique in the table.
// Command-line-only rows are found too; a caller that wants a setting must also check the row's
// comment.
const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& row : Rows)
        if (name == row.name) return &row;
    // Finding nothing is an ordinary result: StoreSetting and SettingShown ask here first, and
    // then try the name as a key or pad binding.
    return nullptr;
}

}  // namespace vplat
