// The game's command line: every option's good values reach the host
// options or the launch request, each kind of mistake is one line that
// names it, and the command line is laid over the settings file's values.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "options/CommandLine.h"
#include "options/OptionTable.h"

namespace {

using vplat::CommandLine;
using vplat::HostOptions;

// Takes the words by value so that putting the program name in front leaves the caller's list as
// it was; the cases below are still read for messages and coverage afterwards. {"--scale", "2"}
// becomes three words, with the count including the name.
CommandLine Parse(std::vector<const char*> words) {
    words.insert(words.begin(), "vantorel");
    // No null pointer follows the last word, unlike the argv that main gets, so the count alone
    // marks the end. The array goes away on return, while the strings in it belong to the caller.
    return vplat::ParseCommandLine(static_cast<int>(words.size()), words.data());
}

std::string Here() { return std::filesystem::current_path().string(); }

// The options a command line leaves, laid over the defaults.
HostOptions Applied(const CommandLine& line) {
    // Starting from fresh defaults keeps one case from leaking into the next, and lets a case
    // check that options it doesn't name were left alone.
    HostOptions options;
    vplat::ApplyCommandLine(line, options);
    return options;
}

// One command line that must parse, with the test its outcome must pass. The test sees both the
// host options and the launch request because an option may end up in either; a case ignores the
// one it has no use for.
struct GoodCase {
    std::vector<const char*> words;
    std::function<bool(const HostOptions&, const vplat::LaunchRequest&)> holds;
};

// Checks each case after parsing and applying it, then checks the cases themselves against the
// option table.
TEST(CommandLine, EveryOptionStoresItsValue) {
    using vplat::Pacing;
    using vplat::Scaling;
    // Opposite switches appear in both orders to show that the later one wins, not that one of
    // them has priority. Automatic scale is stored as 0, which is also the default, so that case
    // first asks for 3: without it, an ignored "auto" would pass too.
    const GoodCase cases[] = {
        {{}, [](auto& o, auto& l) { return !o.fullScreen && o.windowScale == 0 && !l.help && !l.writeSettings; }},
        {{"--help"}, [](auto&, auto& l) { return l.help; }},
        {{"-h"}, [](auto&, auto& l) { return l.help; }},
        {{"--version"}, [](auto&, auto& l) { return l.version; }},
        {{"-V"}, [](auto&, auto& l) { return l.version; }},
        {{"--fullscreen"}, [](auto& o, auto&) { return o.fullScreen; }},
        {{"--fullscreen", "--window"}, [](auto& o, auto&) { return !o.fullScreen; }},
        {{"--window", "--fullscreen"}, [](auto& o, auto&) { return o.fullScreen; }},
        {{"--scale", "1"}, [](auto& o, auto&) { return o.windowScale == 1; }},
        {{"--scale=8"}, [](auto& o, auto&) { return o.windowScale == 8; }},
        {{"--scale", "2", "--scale", "3"}, [](auto& o, auto&) { return o.windowScale == 3; }},
        {{"--scale", "3", "--scale=auto"}, [](auto& o, auto&) { return o.windowScale == 0; }},
        {{"--replay", "2", "--game", "3"}, [](auto&, auto& l) { return l.replay == "2" && l.replayGame == 3; }},
        {{"--replays"}, [](auto&, auto& l) { return l.listReplays && l.replay.empty(); }},
        {{"--scaling", "sharp"}, [](auto& o, auto&) { return o.scaling == Scaling::Sharp; }},
        {{"--scaling", "integer"}, [](auto& o, auto&) { return o.scaling == Scaling::Integer; }},
        {{"--scaling=nearest"}, [](auto& o, auto&) { return o.scaling == Scaling::Nearest; }},
        {{"--scaling", "smooth"}, [](auto& o, auto&) { return o.scaling == Scaling::Smooth; }},
        {{"--pacing", "spin"}, [](auto& o, auto&) { return o.pacing == Pacing::Spin; }},
        {{"--pacing=sleep"}, [](auto& o, auto&) { return o.pacing == Pacing::Sleep; }},
        {{"--pause-on-focus-loss", "no"}, [](auto& o, auto&) { return !o.pauseOnFocusLoss; }},
        {{"--confirm-leaving", "NO"}, [](auto& o, auto&) { return !o.confirmLeave; }},
        {{"--pause-on-focus-loss=off", "--pause-on-focus-loss=on"},
         [](auto& o, auto&) { return o.pauseOnFocusLoss; }},
        {{"--mute"}, [](auto& o, auto&) { return o.mute; }},
        {{"--mute", "--sound"}, [](auto& o, auto&) { return !o.mute; }},
        {{"--sound", "--mute"}, [](auto& o, auto&) { return o.mute; }},
        {{"--effects-volume", "0"}, [](auto& o, auto&) { return o.effectsVolume == 0; }},
        {{"--music-volume=100"}, [](auto& o, auto&) { return o.musicVolume == 100; }},
        {{"--music-volume", "37"}, [](auto& o, auto&) { return o.musicVolume == 37 && o.effectsVolume == 100; }},
        {{"--soundfont", "/x/y z.sf2"}, [](auto& o, auto&) { return o.soundFont == "/x/y z.sf2"; }},
        {{"--settings", "/my.ini"}, [](auto& o, auto& l) { return l.settingsPath == "/my.ini" && o.settingsPath.empty(); }},
        {{"--settings=/a=b.ini"}, [](auto&, auto& l) { return l.settingsPath == "/a=b.ini"; }},
        // Relative names are taken from the folder the game was started in.
        {{"--settings", "my.ini"}, [](auto&, auto& l) { return l.settingsPath == Here() + "/my.ini"; }},
        {{"--soundfont", "fonts/gm.sf2"}, [](auto& o, auto&) { return o.soundFont == Here() + "/fonts/gm.sf2"; }},
        {{"--write-settings"}, [](auto&, auto& l) { return l.writeSettings; }},
        {{"--frame-times", "/tmp/t.txt"}, [](auto& o, auto&) { return o.frameTimesPath == "/tmp/t.txt"; }},
        {{"--frame-times", "t.txt"}, [](auto& o, auto&) { return o.frameTimesPath == Here() + "/t.txt"; }},
        // A value that looks like an option is still the value.
        {{"--frame-times", "--mute"}, [](auto& o, auto&) { return o.frameTimesPath == Here() + "/--mute" && !o.mute; }},
    };
    for (const GoodCase& c : cases) {
        // The words joined for the failure message. The first case has no words, so its message is
        // empty.
        std::string shown;
        for (const char* w : c.words) shown += std::string(w) + " ";
        const CommandLine line = Parse(c.words);
        // These are expectations, not assertions, so one bad case doesn't hide the results of
        // those after it.
        EXPECT_EQ(line.error, "") << shown;
        EXPECT_TRUE(c.holds(Applied(line), line.launch)) << shown;
    }
    // Every option of the table has a case here.
    for (const vplat::OptionRow& row : vplat::OptionTable()) {
        // Only the long spelling counts as coverage; "-h" alone would not cover "--help".
        const std::string spelled = std::string("--") + row.name;
        bool covered = false;
        // A word covers the option if it is the whole spelling or starts with the spelling and
        // "=". The "=" matters because some names begin with another's: a bare prefix test would
        // let "--soundfont" stand in for "--sound", and "--replays" for "--replay".
        for (const GoodCase& c : cases)
            for (const char* w : c.words) covered = covered || w == spelled || std::string(w).rfind(spelled + "=", 0) == 0;
        EXPECT_TRUE(covered) << spelled << " has no case";
    }
}

// The help lists every option of the table, with its argument and help line,
// in the table's order; an option that takes a value says what it needs.
TEST(CommandLine, TheHelpAndTheParserFollowTheTable) {
    const std::string help = vplat::UsageText();
    std::size_t at = 0;
    for (const vplat::OptionRow& row : vplat::OptionTable()) {
        // A row without an argument has a null pointer there, which must not reach the string;
        // such a switch is looked for by its name alone, and an option with a value as, say,
        // "--scale N".
        const std::string spelled = std::string("--") + row.name + (row.argument ? std::string(" ") + row.argument : "");
        // The search starts at the previous row's match, so a row printed ahead of its predecessor
        // is not found at all. That is how the table's order is enforced.
        const std::size_t found = help.find(spelled, at);
        ASSERT_NE(found, std::string::npos) << spelled;
        EXPECT_LT(found, help.find(row.help, found)) << row.name;
        at = found;
        // Kept in a named string because Parse is handed a pointer into it.
        const std::string alone = std::string("--") + row.name;
        const CommandLine line = Parse({alone.c_str()});
        // The expected message is put together from the row's own fields, which ties the parser's
        // wording to the table. For the scale it gives "--scale needs N: auto or a whole number
        // from 1 to 8".
        if (row.argument) {
            EXPECT_EQ(line.error, alone + " needs " + row.argument + ": " + row.expected);
        } else {
            EXPECT_EQ(line.error, "") << alone;
        }
    }
}

// Messages are compared whole, so changing their wording means changing these cases. A missing
// value and an empty one are different mistakes: "--scale" at the end "needs N", while "--scale="
// quotes '' as a bad value. "-2" is read as the scale's value despite its dash, and "--game 2"
// fails though its value is good, because no replay goes with it.
TEST(CommandLine, EachMistakeIsOneLineNamingIt) {
    const struct {
        std::vector<const char*> words;
        const char* error;
    } cases[] = {
        {{"--nonsense"}, "unknown option '--nonsense'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-"}, "unknown option '-'"},
        {{"--"}, "unknown option '--'"},
        {{"--Scale", "2"}, "unknown option '--Scale'"},
        {{"play"}, "unexpected argument 'play'"},
        {{"--mute", "extra"}, "unexpected argument 'extra'"},
        {{"--scale"}, "--scale needs N: auto or a whole number from 1 to 8"},
        {{"--scale", "0"}, "--scale: '0' is not auto or a whole number from 1 to 8"},
        {{"--scale", "9"}, "--scale: '9' is not auto or a whole number from 1 to 8"},
        {{"--scale", "-2"}, "--scale: '-2' is not auto or a whole number from 1 to 8"},
        {{"--scale", "2x"}, "--scale: '2x' is not auto or a whole number from 1 to 8"},
        {{"--scale="}, "--scale: '' is not auto or a whole number from 1 to 8"},
        {{"--scale", "99999999999"}, "--scale: '99999999999' is not auto or a whole number from 1 to 8"},
        {{"--scaling", "blur"}, "--scaling: 'blur' is not sharp, integer, nearest or smooth"},
        {{"--scaling", "Sharp"}, "--scaling: 'Sharp' is not sharp, integer, nearest or smooth"},
        {{"--pacing", "busy"}, "--pacing: 'busy' is not sleep or spin"},
        {{"--pause-on-focus-loss", "maybe"}, "--pause-on-focus-loss: 'maybe' is not yes or no"},
        {{"--effects-volume", "101"}, "--effects-volume: '101' is not a whole number from 0 to 100"},
        {{"--music-volume", " 5"}, "--music-volume: ' 5' is not a whole number from 0 to 100"},
        {{"--settings", ""}, "--settings: '' is not a file name"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--help=me"}, "--help takes no value"},
        {{"--frame-times"}, "--frame-times needs FILE: a file name"},
        {{"--game", "0", "--replay", "1"}, "--game: '0' is not a game number from 1"},
        {{"--game", "2"}, "--game goes with --replay"},
        // The first mistake is the one reported; nothing after it is read.
        {{"--bad", "--scale", "0"}, "unknown option '--bad'"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.words);
        // The guard keeps the message from reading the first word of an empty list.
        EXPECT_EQ(line.error, c.error) << (c.words.empty() ? "" : c.words[0]);
    }
}

TEST(CommandLine, WinsOverTheSettingsFile) {
    // Stands for values already loaded from a file; they are set by hand and no file is read. Each
    // one that the command line names starts out different from what it asks for, so an override
    // that did nothing would show.
    HostOptions fromFile;
    fromFile.fullScreen = true;
    fromFile.windowScale = 3;
    fromFile.musicVolume = 20;
    fromFile.pacing = vplat::Pacing::Spin;
    fromFile.mute = true;
    // Switching something off has to count as a given value: "--window" and "--sound" must turn
    // true into false, so applying can't simply skip options that are false.
    vplat::ApplyCommandLine(Parse({"--window", "--scale", "2", "--music-volume", "80", "--sound"}), fromFile);
    EXPECT_FALSE(fromFile.fullScreen);
    EXPECT_FALSE(fromFile.mute) << "--sound undoes the file's mute = yes";
    EXPECT_EQ(fromFile.windowScale, 2);
    EXPECT_EQ(fromFile.musicVolume, 80);
    EXPECT_EQ(fromFile.pacing, vplat::Pacing::Spin) << "a setting the command line leaves alone keeps the file's value";
}

// Help and version go to standard output with status 0; a mistake is one
// line and the usage on standard error with status 2.
TEST(CommandLine, AnswersWithoutPlaying) {
    // Runs one command line with temporary files in place of standard output and standard error,
    // and hands back what was written to each along with the status.
    const auto answer = [](std::vector<const char*> words, std::string& out, std::string& err) {
        std::FILE* o = std::tmpfile();
        std::FILE* e = std::tmpfile();
        const auto status = vplat::AnswerWithoutPlaying(Parse(words), o, e);
        // Rewinds first, since writing left the position at the end. Closing a tmpfile also
        // deletes it, so each file can be read this way only once.
        const auto text = [](std::FILE* f) {
            std::string s;
            std::rewind(f);
            // The character is held in an int so that EOF stays distinct from a byte of value 255.
            for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
            std::fclose(f);
            return s;
        };
        // Both strings are replaced on every call, so the checks after a call see only that call's
        // output.
        out = text(o);
        err = text(e);
        return status;
    };
    std::string out, err;
    EXPECT_EQ(answer({"--help"}, out, err), 0);
    EXPECT_EQ(out, vplat::UsageText());
    EXPECT_EQ(err, "");
    EXPECT_EQ(answer({"--version"}, out, err), 0);
    EXPECT_EQ(out, vplat::VersionText());
    EXPECT_EQ(answer({"--nonsense"}, out, err), vplat::UsageExitStatus);
    EXPECT_EQ(out, "");
    // The program name and the line break are added when the mistake is printed; the parser's
    // error text has neither.
    EXPECT_EQ(err, "vantorel: unknown option '--nonsense'\n" + vplat::UsageText());
    // An empty result means there was nothing to answer and the game should go on to start, which
    // is not the same as status 0.
    EXPECT_EQ(answer({"--scale", "2"}, out, err), std::nullopt);
    EXPECT_EQ(out + err, "");
}

}  // namespace
