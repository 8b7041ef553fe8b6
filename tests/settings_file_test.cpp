// The settings file: every setting's good values, each kind of bad line
// (one complaint naming the file and line, the setting left as it was), an
// empty, missing or folder file, what --write-settings writes and keeps,
// and the command line laid over the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Bindings.h"
#include "options/CommandLine.h"
#include "options/OptionTable.h"
#include "options/Settings.h"
#include "options/SettingsFile.h"

namespace {

namespace fs = std::filesystem;
using vplat::HostOptions;

// Stands in for SDL's names: the defaults and a few more, exactly spelled.
bool FakeKey(const std::string& name) {
    // The action enums are walked as plain integers from 0 up to their count, so a default key
    // added to an action is known here without a change to this function.
    for (int a = 0; a < vplat::KeyActionCount; ++a)
        for (const std::string& known : vplat::DefaultKeys(vplat::KeyAction(a)))
            if (name == known) return true;
    for (int k = 0; k < vplat::HostKeyCount; ++k)
        for (const std::string& known : vplat::DefaultHostKeys(vplat::HostKey(k)))
            if (name == known) return true;
    // These names are accepted on top of the defaults because cases below bind them. A case that
    // uses another key outside the defaults needs it added here, or the reader reports it as
    // unknown.
    return name == "K" || name == "J" || name == "Left Shift";
}
// The comparison is exact, case included, and there are no extra names as there are for keys. That
// is why "pad-shoot = b, a" reads well below while "pad-shoot = A" is expected to be an unknown
// button.
bool FakeButton(const std::string& name) {
    for (int a = 0; a < vplat::PadActionCount; ++a)
        for (const std::string& known : vplat::DefaultPadButtons(vplat::PadAction(a)))
            if (name == known) return true;
    return false;
}
const vplat::BindingNames FakeNames{FakeKey, FakeButton};

// What one reading leaves behind: the options after the text was laid over the starting ones, and
// the complaints in the order they were raised.
struct Read {
    HostOptions options;
    std::vector<std::string> complaints;
};

// Reads text held in memory, so no file is touched. The path passed on serves only to label
// complaints, and the expected strings below repeat it. A caller passes its own start when it must
// tell "left as it was" from "put back to the default".
Read ReadText(const std::string& text, HostOptions start = {}) {
    Read r{std::move(start), {}};
    vplat::ReadSettingsText(text, "/cfg/vantorel.ini", FakeNames, r.options, r.complaints);
    return r;
}

using Strings = std::vector<std::string>;

// Each case is read over fresh defaults and must raise no complaint as well as satisfy its check,
// so a value that is refused but happens to equal the default still fails.
TEST(SettingsFile, EverySettingsGoodValues) {
    using vplat::Pacing;
    using vplat::Scaling;
    // Several texts set the same name twice. The first line moves the option away and the second
    // must bring it back: "scale = 3" then "scale = auto" has to end at 0, which also shows that
    // the later line wins.
    const struct {
        const char* text;
        // The lambdas take auto&, which becomes const HostOptions& through this signature, so a
        // check can look at the options but not alter them.
        std::function<bool(const HostOptions&)> holds;
    } cases[] = {
        {"scale = 3\nscale = auto", [](auto& o) { return o.windowScale == 0; }},
        {"scale = 1", [](auto& o) { return o.windowScale == 1; }},
        {"scale=8", [](auto& o) { return o.windowScale == 8; }},
        {"fullscreen = yes", [](auto& o) { return o.fullScreen; }},
        {"fullscreen = on", [](auto& o) { return o.fullScreen; }},
        {"fullscreen = true", [](auto& o) { return o.fullScreen; }},
        {"fullscreen = 1", [](auto& o) { return o.fullScreen; }},
        {"fullscreen = yes\nfullscreen = no", [](auto& o) { return !o.fullScreen; }},
        {"fullscreen = on\nfullscreen = off", [](auto& o) { return !o.fullScreen; }},
        {"fullscreen = on\nfullscreen = false", [](auto& o) { return !o.fullScreen; }},
        {"fullscreen = on\nfullscreen = 0", [](auto& o) { return !o.fullScreen; }},
        {"scaling = sharp", [](auto& o) { return o.scaling == Scaling::Sharp; }},
        {"scaling = integer", [](auto& o) { return o.scaling == Scaling::Integer; }},
        {"scaling = nearest", [](auto& o) { return o.scaling == Scaling::Nearest; }},
        {"scaling = smooth", [](auto& o) { return o.scaling == Scaling::Smooth; }},
        {"pause-on-focus-loss = no", [](auto& o) { return !o.pauseOnFocusLoss; }},
        {"confirm-leaving = no", [](auto& o) { return !o.confirmLeave; }},
        {"pause-on-focus-loss = no\npause-on-focus-loss = yes", [](auto& o) { return o.pauseOnFocusLoss; }},
        {"pacing = spin", [](auto& o) { return o.pacing == Pacing::Spin; }},
        {"pacing = spin\npacing = sleep", [](auto& o) { return o.pacing == Pacing::Sleep; }},
        {"effects-volume = 0", [](auto& o) { return o.effectsVolume == 0 && o.musicVolume == 100; }},
        {"effects-volume = 37\neffects-volume = 100", [](auto& o) { return o.effectsVolume == 100; }},
        {"effects-volume = 37", [](auto& o) { return o.effectsVolume == 37 && o.musicVolume == 100; }},
        {"music-volume = 42", [](auto& o) { return o.musicVolume == 42 && o.effectsVolume == 100; }},
        {"mute = yes", [](auto& o) { return o.mute; }},
        {"mute = yes\nmute = no", [](auto& o) { return !o.mute; }},
        {"soundfont = /usr/share/sounds/sf2/My Font.sf2",
         [](auto& o) { return o.soundFont == "/usr/share/sounds/sf2/My Font.sf2"; }},
        {"soundfont = /a.sf2\nsoundfont =", [](auto& o) { return o.soundFont.empty(); }},
        {"key-shoot = K", [](auto& o) { return o.keys[vplat::ActShoot] == Strings{"K"}; }},
        {"key-shoot = K , Left Shift,Z", [](auto& o) { return o.keys[vplat::ActShoot] == Strings{"K", "Left Shift", "Z"}; }},
        {"key-up = Keypad 8", [](auto& o) { return o.keys[vplat::ActUp] == Strings{"Keypad 8"}; }},
        {"key-down = X", [](auto& o) { return o.keys[vplat::ActDown] == Strings{"X"}; }},
        {"key-left = X", [](auto& o) { return o.keys[vplat::ActLeft] == Strings{"X"}; }},
        {"key-right = X", [](auto& o) { return o.keys[vplat::ActRight] == Strings{"X"}; }},
        {"key-bomb = Escape", [](auto& o) { return o.keys[vplat::ActBomb] == Strings{"Escape"}; }},
        {"key-slow = Space", [](auto& o) { return o.keys[vplat::ActSlow] == Strings{"Space"}; }},
        {"key-button3 = Z", [](auto& o) { return o.keys[vplat::ActButton3] == Strings{"Z"}; }},
        {"pad-shoot = b, a", [](auto& o) { return o.padButtons[vplat::PadShoot] == Strings{"b", "a"}; }},
        {"pad-bomb = x", [](auto& o) { return o.padButtons[vplat::PadBomb] == Strings{"x"}; }},
        {"pad-slow = leftshoulder", [](auto& o) { return o.padButtons[vplat::PadSlow] == Strings{"leftshoulder"}; }},
        {"pad-button3 = a", [](auto& o) { return o.padButtons[vplat::PadButton3] == Strings{"a"}; }},
        {"pad-pause = back", [](auto& o) { return o.padButtons[vplat::PadPause] == Strings{"back"}; }},
        {"pad-back = start", [](auto& o) { return o.padButtons[vplat::PadBack] == Strings{"start"}; }},
        // Layout: comments, blank lines, spaces, tabs, CRLF and an editor's byte-order mark.
        {"# scale = 3\n\n   \n\tscale\t=\t2  \r\n# fullscreen = yes\r\n", [](auto& o) { return o.windowScale == 2 && !o.fullScreen; }},
        {"\xEF\xBB\xBFscale = 4", [](auto& o) { return o.windowScale == 4; }},
        {"  # indented comment\nmute = yes", [](auto& o) { return o.mute; }},
    };
    for (const auto& c : cases) {
        const Read r = ReadText(c.text);
        EXPECT_EQ(r.complaints, Strings{}) << c.text;
        EXPECT_TRUE(c.holds(r.options)) << c.text;
    }
    // Every setting of the option table has a case here, and the table's
    // command-line-only options are no settings.
    for (const vplat::OptionRow& row : vplat::OptionTable()) {
        const std::string name = row.name;
        bool covered = false;
        // A find from the end limited to position 0 asks whether the text starts with the name.
        // The space or "=" after it makes the whole name match, and only the first line of a case
        // counts: the indented comment followed by "mute = yes" does not cover mute, but the plain
        // "mute = yes" does.
        for (const auto& c : cases) covered = covered || std::string(c.text).rfind(name + " ", 0) == 0 ||
                                                       std::string(c.text).rfind(name + "=", 0) == 0;
        if (row.comment) {
            EXPECT_TRUE(covered) << name << " has no good-value case";
        } else {
            // The value 1 does not matter here. The name itself must be turned away, with the same
            // words a misspelled setting gets.
            EXPECT_EQ(ReadText(name + " = 1").complaints,
                      Strings{"/cfg/vantorel.ini:1: unknown setting '" + name + "'; the line is ignored"});
        }
    }
}

TEST(SettingsFile, EachBadLineIsOneComplaintAndChangesNothing) {
    // Only the middle of each complaint is listed, since the path, line number and ending are the
    // same for all and are added in the loop. The last case holds two control bytes, and each must
    // come out as "?" so that a file cannot send escape sequences to the terminal through a
    // complaint.
    const struct {
        const char* line;
        const char* complaint;
    } cases[] = {
        {"scale 2", "expected 'name = value', found 'scale 2'"},
        {"[vantorel]", "expected 'name = value', found '[vantorel]'"},
        {"= 2", "expected 'name = value', found '= 2'"},
        {"volume = 50", "unknown setting 'volume'"},
        {"Scale = 2", "unknown setting 'Scale'"},
        {"key-jump = Z", "unknown setting 'key-jump'"},
        {"pad-start = a", "unknown setting 'pad-start'"},
        {"scale = 0", "scale: '0' is not auto or a whole number from 1 to 8"},
        {"scale = 9", "scale: '9' is not auto or a whole number from 1 to 8"},
        {"scale = 2.5", "scale: '2.5' is not auto or a whole number from 1 to 8"},
        {"scale =", "scale: '' is not auto or a whole number from 1 to 8"},
        {"fullscreen = maybe", "fullscreen: 'maybe' is not yes or no"},
        {"scaling = bilinear", "scaling: 'bilinear' is not sharp, integer, nearest or smooth"},
        {"pause-on-focus-loss = yep", "pause-on-focus-loss: 'yep' is not yes or no"},
        {"confirm-leaving = 2", "confirm-leaving: '2' is not yes or no"},
        {"pacing = vsync", "pacing: 'vsync' is not sleep or spin"},
        {"effects-volume = 101", "effects-volume: '101' is not a whole number from 0 to 100"},
        {"music-volume = -1", "music-volume: '-1' is not a whole number from 0 to 100"},
        {"music-volume = 50%", "music-volume: '50%' is not a whole number from 0 to 100"},
        {"mute = 2", "mute: '2' is not yes or no"},
        {"key-shoot = Kay", "unknown key name 'Kay'"},
        {"key-shoot = Zed, Kay", "unknown key name 'Zed', 'Kay'"},
        {"key-shoot =", "expected a comma-separated list of key names"},
        {"key-shoot = ,,", "expected a comma-separated list of key names"},
        {"pad-shoot = A", "unknown pad button name 'A'"},
        {"pad-pause = select", "unknown pad button name 'select'"},
        {"key-pause = Escape", "refused: Esc, Return, arrows are the menu's"},
        {"key-fullscreen = F5, Return", "refused: Esc, Return, arrows are the menu's"},
        {"pad-back = b", "refused: A, B and the d-pad are the menu's"},
        {"scale = \x01\x1b[2J", "scale: '??[2J' is not auto or a whole number from 1 to 8"},
    };
    // The starting options carry a scale and a shoot key of their own. A reader that emptied the
    // list or fell back to a default on a bad line would be caught by the checks on 3 and "Space".
    HostOptions before;
    before.windowScale = 3;
    before.keys[vplat::ActShoot] = {"Space"};
    for (const auto& c : cases) {
        // The bad line sits on line 3, between good ones.
        const Read r = ReadText(std::string("# mine\nmusic-volume = 7\n") + c.line + "\nmute = yes\n", before);
        // This must be an ASSERT, because the next line reads element 0. A wrong count ends the
        // whole test there, so the cases after it are not tried.
        ASSERT_EQ(r.complaints.size(), 1u) << c.line;
        EXPECT_EQ(r.complaints[0], std::string("/cfg/vantorel.ini:3: ") + c.complaint + "; the line is ignored");
        EXPECT_EQ(r.options.windowScale, 3) << c.line;
        EXPECT_EQ(r.options.keys[vplat::ActShoot], Strings{"Space"}) << c.line;
        // A pad list nobody has set is empty in the options; it does not hold the default buttons.
        // SettingsText is what spells the defaults out.
        EXPECT_EQ(r.options.padButtons[vplat::PadShoot], Strings{}) << c.line;
        // The volume of 7 comes from the line before the bad one and the mute from the line after
        // it, so this shows that reading goes on past a bad line. For the bad volume cases the 7
        // must also survive the second, refused value.
        EXPECT_TRUE(r.options.fullScreen == false && r.options.musicVolume == 7 && r.options.mute) << c.line;
    }
    // A long bad value is cut short in the complaint.
    const Read r = ReadText("soundfont = /x\nscaling = " + std::string(200, 'q'));
    ASSERT_EQ(r.complaints.size(), 1u);
    // The value of 200 letters is cut to its first 60 with "..." inside the quotes. The good
    // soundfont line above it makes the reported line number 2.
    EXPECT_EQ(r.complaints[0], "/cfg/vantorel.ini:2: scaling: '" + std::string(60, 'q') +
                                   "...' is not sharp, integer, nearest or smooth; the line is ignored");
}

// Options are turned into text, read back, and turned into text again. The two texts are compared,
// not the two sets of options, because lists left empty in the first set come back filled with the
// default names.
TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
    HostOptions o;
    o.windowScale = 5;
    o.fullScreen = true;
    o.scaling = vplat::Scaling::Smooth;
    o.pauseOnFocusLoss = false;
    o.pacing = vplat::Pacing::Spin;
    o.effectsVolume = 0;
    o.musicVolume = 63;
    o.mute = true;
    o.soundFont = "/fonts/a b.sf2";
    o.keys[vplat::ActShoot] = {"K", "Left Shift"};
    o.padButtons[vplat::PadPause] = {"back"};
    const std::string text = vplat::SettingsText(o);
    for (const vplat::OptionRow& row : vplat::OptionTable())
        if (row.comment) {
            // The comment, the name and the shown value are searched for as one piece, so a
            // setting written under another setting's comment fails even though both lines are
            // present.
            const std::string written = std::string("# ") + row.comment + "\n" + row.name + " = " + row.show(o) + "\n";
            EXPECT_NE(text.find(written), std::string::npos) << row.name;
        }
    const Read r = ReadText(text);
    EXPECT_EQ(r.complaints, Strings{});
    EXPECT_EQ(vplat::SettingsText(r.options), text);
    EXPECT_EQ(r.options.windowScale, 5);
    EXPECT_EQ(r.options.keys[vplat::ActShoot], (Strings{"K", "Left Shift"}));
    // Bindings left at their defaults are written out in full.
    EXPECT_EQ(r.options.keys[vplat::ActUp], vplat::DefaultKeys(vplat::ActUp));
    EXPECT_EQ(r.options.padButtons[vplat::PadSlow], (Strings{"x", "leftshoulder", "rightshoulder"}));
    // Every line is a comment, blank, or a setting, each setting with its comment above.
    std::istringstream lines(text);
    std::string line, previous;
    int settings = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != '#') {
            ++settings;
            // On an empty previous line substr(0, 2) gives an empty string and does not throw, so
            // a setting that follows a blank line fails this check cleanly.
            EXPECT_EQ(previous.substr(0, 2), "# ") << line;
        }
        // Kept for blank and comment lines too, so the comment has to stand directly above its
        // setting.
        previous = line;
    }
    // The 10 are the settings that are not bindings: scale, fullscreen, scaling,
    // pause-on-focus-loss, confirm-leaving, pacing, the two volumes, mute and soundfont. A new
    // setting of that kind must raise this number, while new actions are counted through their
    // enums.
    EXPECT_EQ(settings, 10 + vplat::KeyActionCount + vplat::HostKeyCount + vplat::PadActionCount);
}

// A list keeps its good names and drops only the bad one (said in one
// complaint); a switch takes every spelling in any case; the host's own
// keys are settings like the others.
TEST(SettingsFile, ListsDropOnlyTheirBadNamesAndSwitchesTakeAnySpelling) {
    // When at least one name is good the complaint ends in "left out" and the list is used; "the
    // line is ignored" belongs to lines with no good name at all. Empty entries, as in "K,,Z" or
    // "K,", are passed over without a complaint.
    const struct {
        const char* line;
        Strings shoot;
        const char* complaint;  // "" for none
    } lists[] = {
        {"key-shoot = J, Space", {"J", "Space"}, ""},
        {"key-shoot = K, Kay", {"K"}, "unknown key name 'Kay' left out"},
        {"key-shoot = Kay, J, Zed", {"J"}, "unknown key name 'Kay', 'Zed' left out"},
        // Many unknown names: the first three named, the others counted.
        {"key-shoot = A1, A2, J, A3, A4, A5", {"J"}, "unknown key name 'A1', 'A2', 'A3' and 2 more left out"},
        {"key-shoot = K,,Z", {"K", "Z"}, ""},
        {"key-shoot = K,", {"K"}, ""},
    };
    for (const auto& c : lists) {
        const Read r = ReadText(std::string("# mine\n") + c.line + "\n");
        EXPECT_EQ(r.options.keys[vplat::ActShoot], c.shoot) << c.line;
        // The first character is tested, so the empty string stands for a line that must raise
        // nothing.
        if (*c.complaint) {
            ASSERT_EQ(r.complaints.size(), 1u) << c.line;
            EXPECT_EQ(r.complaints[0], std::string("/cfg/vantorel.ini:2: ") + c.complaint);
        } else {
            EXPECT_EQ(r.complaints, Strings{}) << c.line;
        }
    }
    // However many long unknown names a line holds, its complaint stays one
    // short line.
    std::string many = "pad-shoot = ";
    // Each name is 70 equal letters and a "?", and the letters come round again after 26 names.
    // The expected "97 more" is 100 less the three that are named, so repeated names are counted
    // each time they appear.
    for (int i = 0; i < 100; ++i) many += std::string(70, char('a' + i % 26)) + "?, ";
    const Read longLine = ReadText(many + "\n");
    ASSERT_EQ(longLine.complaints.size(), 1u);
    // The limit is tight enough to show that long names are cut. In the wording expected above,
    // three whole names of 71 characters would make the complaint 301 characters long.
    EXPECT_LT(longLine.complaints[0].size(), 300u) << longLine.complaints[0];
    EXPECT_NE(longLine.complaints[0].find(" and 97 more; the line is ignored"), std::string::npos) << longLine.complaints[0];
    // Mute is the telling half here, as it starts off. Confirm-leaving is already on by default,
    // so for it this loop mainly shows that the spelling raises no complaint.
    for (const char* yes : {"yes", "Yes", "YES", "y", "Y", "on", "ON", "true", "True", "t", "1"}) {
        const Read r = ReadText(std::string("mute = ") + yes + "\nconfirm-leaving = " + yes + "\n");
        EXPECT_TRUE(r.options.mute && r.options.confirmLeave) << yes;
        EXPECT_EQ(r.complaints, Strings{}) << yes;
    }
    for (const char* no : {"no", "No", "NO", "n", "N", "off", "Off", "false", "FALSE", "f", "0"}) {
        // Mute is switched on first so that each "no" spelling has something to turn off;
        // confirm-leaving needs no such step because it starts on.
        HostOptions on;
        on.mute = true;
        const Read r = ReadText(std::string("mute = ") + no + "\nconfirm-leaving = " + no + "\n", on);
        EXPECT_FALSE(r.options.mute || r.options.confirmLeave) << no;
        EXPECT_EQ(r.complaints, Strings{}) << no;
    }
    const Read keys = ReadText("key-pause = Pause\nkey-screenshot = K\nkey-fullscreen = F11, J\n");
    EXPECT_EQ(keys.complaints, Strings{});
    EXPECT_EQ(keys.options.hostKeys[vplat::HostPause], Strings{"Pause"});
    EXPECT_EQ(keys.options.hostKeys[vplat::HostScreenshot], Strings{"K"});
    EXPECT_EQ(keys.options.hostKeys[vplat::HostFullScreen], (Strings{"F11", "J"}));
}

// The menu's changes written into the player's own file: the lines it
// changes in place, the rest (comments, settings this game does not know,
// their order) as they were, and a setting with no line added at the end.
TEST(SettingsFile, AChangeRewritesOnlyItsOwnLines) {
    HostOptions o;
    o.musicVolume = 40;
    o.keys[vplat::ActShoot] = {"J"};
    const std::string before =
        "# my settings\n"
        "music-volume = 100   \n"
        "future-setting = 7\n"
        "\n"
        "# keys\n"
        "key-shoot = Z\n"
        "mute = no";
    // The names say which settings changed, and only those are taken from the options. The
    // rewritten volume line loses its trailing spaces, and "mute = no", which had no line end,
    // must gain one so that the added line does not run into it.
    const std::string after = vplat::UpdatedSettingsText(before, o, {"music-volume", "key-shoot", "confirm-leaving"});
    EXPECT_EQ(after,
              "# my settings\n"
              "music-volume = 40\n"
              "future-setting = 7\n"
              "\n"
              "# keys\n"
              "key-shoot = J\n"
              "mute = no\n"
              "confirm-leaving = yes\n");
    const Read r = ReadText(after);
    EXPECT_EQ(r.complaints, Strings{"/cfg/vantorel.ini:3: unknown setting 'future-setting'; the line is ignored"});
    EXPECT_EQ(r.options.musicVolume, 40);
    // With no earlier text the result is only the named line. The comments and the other settings
    // that SettingsText would write are not added.
    EXPECT_EQ(vplat::UpdatedSettingsText("", o, {"music-volume"}), "music-volume = 40\n");
}

// Files on disk, in a scratch folder; the environment is put back after.
class SettingsOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vantorel-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // The value is copied into a string because a later setenv may invalidate the pointer from
        // getenv. The flag tells a variable that was unset from one that was set but empty, and
        // the two are restored differently.
        if (const char* x = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = x, hadXdg_ = true;
    }
    // The variable belongs to the whole process, so without this a test that points it at its
    // scratch folder would leave later tests looking in a folder that is gone.
    void TearDown() override {
        if (hadXdg_) setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root_);
    }
    void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete when this returns. An earlier file is replaced, and binary mode keeps the bytes
        // exactly as given.
        std::ofstream(p, std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string, so a comparison with expected text fails
    // in that case too.
    static std::string Contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // LoadSettings with its stderr.
    std::string Load(const fs::path& p, bool named, HostOptions& o) {
        ::testing::internal::CaptureStderr();
        // The flag says whether the player named the path. It decides if a missing file is worth a
        // message, and the values read are laid over whatever the caller's options already hold.
        vplat::LoadSettings(p.string(), named, FakeNames, o);
        return ::testing::internal::GetCapturedStderr();
    }
    // Hands back the status together with both output streams, since success is reported on stdout
    // and a refusal on stderr. Both strings are replaced on each call, so one pair can serve
    // several calls.
    int WriteSettings(const fs::path& p, const HostOptions& o, std::string& out, std::string& err) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = vplat::WriteSettings(p.string(), o);
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
        return status;
    }
    fs::path root_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

TEST_F(SettingsOnDisk, TheStandardPlaceFollowsXdgConfigHome) {
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    EXPECT_EQ(vplat::StandardSettingsPath(), (root_ / "vantorel/vantorel.ini").string());
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // ignored, as the base-directory rules ask
    EXPECT_EQ(vplat::StandardSettingsPath(), std::string(std::getenv("HOME")) + "/.config/vantorel/vantorel.ini");
}

TEST_F(SettingsOnDisk, EmptyMissingAndFolderFiles) {
    HostOptions o;
    Write(root_ / "empty.ini", "");
    EXPECT_EQ(Load(root_ / "empty.ini", true, o), "");
    EXPECT_EQ(o.settingsPath, (root_ / "empty.ini").string());
    EXPECT_EQ(vplat::SettingsText(o), vplat::SettingsText(HostOptions{}) ) << "an empty file leaves the defaults";

    // Missing at the standard place: a first run, nothing to say.
    HostOptions fresh;
    EXPECT_EQ(Load(root_ / "none.ini", false, fresh), "");
    // The path stays empty when nothing was read, whereas the empty file above did set it. The
    // field therefore tells a file that was read from one that was not there.
    EXPECT_EQ(fresh.settingsPath, "");
    // Missing where the player said: one line naming it.
    const std::string missing = Load(root_ / "none.ini", true, fresh);
    // Only the start of the message is compared, and the count of line ends below keeps it to one
    // line. The rest of the wording is left open.
    EXPECT_EQ(missing.rfind("vantorel: cannot read the settings " + (root_ / "none.ini").string(), 0), 0u) << missing;
    EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 1) << missing;

    // A folder under the name is reported wherever it is.
    fs::create_directories(root_ / "folder.ini");
    // Not named by the player, yet still reported: only a file that is absent may be passed over
    // in silence.
    const std::string folder = Load(root_ / "folder.ini", false, fresh);
    EXPECT_EQ(folder.rfind("vantorel: cannot read the settings " + (root_ / "folder.ini").string(), 0), 0u) << folder;
    EXPECT_NE(folder.find("using the defaults"), std::string::npos) << folder;
    EXPECT_EQ(std::count(folder.begin(), folder.end(), '\n'), 1) << folder;
    EXPECT_EQ(vplat::SettingsText(fresh), vplat::SettingsText(HostOptions{}));
}

TEST_F(SettingsOnDisk, BadLinesAreNamedWithTheFullPathAndTheGameGoesOn) {
    Write(root_ / "v.ini", "scale = 2\nscale = 12\nkey-shoot = K\nwobble = 1\n");
    HostOptions o;
    EXPECT_EQ(Load(root_ / "v.ini", false, o),
              "vantorel: " + (root_ / "v.ini").string() + ":2: scale: '12' is not auto or a whole number from 1 to 8; the line is ignored\n"
              "vantorel: " + (root_ / "v.ini").string() + ":4: unknown setting 'wobble'; the line is ignored\n");
    EXPECT_EQ(o.windowScale, 2);
    EXPECT_EQ(o.keys[vplat::ActShoot], Strings{"K"});
}

TEST_F(SettingsOnDisk, TheCommandLineWinsOverTheFile) {
    Write(root_ / "v.ini", "scale = 2\nfullscreen = yes\nmusic-volume = 30\nsoundfont = fonts/gm.sf2\n");
    HostOptions o;
    EXPECT_EQ(Load(root_ / "v.ini", true, o), "");
    EXPECT_EQ(o.soundFont, (root_ / "fonts/gm.sf2").string()) << "a relative font lies beside the settings";
    const char* argv[] = {"vantorel", "--window", "--scale", "4", "--mute"};
    // The order matters: the file is loaded first and the command line applied to the same options
    // afterwards. The scale goes from 2 to 4 and full screen is turned off again, while the volume
    // of 30, which no argument mentions, stays.
    vplat::ApplyCommandLine(vplat::ParseCommandLine(5, argv), o);
    EXPECT_EQ(o.windowScale, 4);
    EXPECT_FALSE(o.fullScreen);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.musicVolume, 30);
}

TEST_F(SettingsOnDisk, WritingNeverLosesThePlayersFile) {
    const fs::path ini = root_ / "new/folder/vantorel.ini";
    HostOptions o;
    o.windowScale = 2;
    std::string out, err;
    ASSERT_EQ(WriteSettings(ini, o, out, err), 0) << err;
    EXPECT_EQ(out, "vantorel: wrote the settings to " + ini.string() + "\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(Contents(ini), vplat::SettingsText(o));
    // The mask keeps only the read, write and execute bits. A folder made on the way must be open
    // to its owner alone, whatever the umask would have allowed.
    EXPECT_EQ(fs::status(root_ / "new").permissions() & fs::perms::all, fs::perms::owner_all);

    // The same settings again: nothing to do, no copy.
    ASSERT_EQ(WriteSettings(ini, o, out, err), 0);
    EXPECT_EQ(out, "vantorel: " + ini.string() + " already holds these settings\n");
    EXPECT_FALSE(fs::exists(ini.string() + ".old"));

    // The player's own file is kept, byte for byte, under a free name.
    Write(ini, "# my comments\nscale = 3\n");
    // The first backup name is taken on purpose, so the next copy has to go to ".old.1" and the
    // older copy must keep its bytes.
    Write(ini.string() + ".old", "an older copy");
    ASSERT_EQ(WriteSettings(ini, o, out, err), 0) << err;
    EXPECT_EQ(out, "vantorel: wrote the settings to " + ini.string() + " (the earlier file is kept as " +
                       ini.string() + ".old.1)\n");
    EXPECT_EQ(Contents(ini.string() + ".old.1"), "# my comments\nscale = 3\n");
    EXPECT_EQ(Contents(ini.string() + ".old"), "an older copy");
    EXPECT_EQ(Contents(ini), vplat::SettingsText(o));

    // A link to a file not made yet (settings kept in another folder) is
    // written through, and stays a link.
    fs::create_directories(root_ / "dotfiles");
    fs::create_symlink(root_ / "dotfiles/vantorel.ini", root_ / "linked.ini");
    // The link's target does not exist yet but its folder does. Replacing the link with a plain
    // file would also return 0, which is why the link and its target are both checked afterwards.
    ASSERT_EQ(WriteSettings(root_ / "linked.ini", o, out, err), 0) << err;
    EXPECT_TRUE(fs::is_symlink(root_ / "linked.ini"));
    EXPECT_EQ(Contents(root_ / "dotfiles/vantorel.ini"), vplat::SettingsText(o));

    // A folder under the name: refused, one line, status 1.
    fs::create_directories(root_ / "dir.ini");
    ASSERT_EQ(WriteSettings(root_ / "dir.ini", o, out, err), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("the settings were not written"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_directory(root_ / "dir.ini"));
}

}  // namespace

namespace {

// The menu's saving on disk: the player's file changed in place through a
// link, its mode kept; a missing one made with its folder; a folder in the
// file's place refused with the reason, nothing changed.
TEST_F(SettingsOnDisk, TheMenusChangesAreSavedInPlaceKeepingTheRest) {
    HostOptions o;
    o.musicVolume = 30;
    const fs::path real = root_ / "elsewhere" / "mine.ini";
    Write(real, "# mine\nmusic-volume = 100\nunknown = 1\n");
    // A narrow mode is set on purpose: a save that put a new file in place without carrying the
    // mode over would be likely to widen it, and the check below would then fail.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path ini = root_ / "cfg" / "vantorel.ini";
    fs::create_directories(ini.parent_path());
    fs::create_symlink(real, ini);
    std::string why;
    ASSERT_TRUE(vplat::SaveChangedSettings(ini.string(), o, {"music-volume"}, why)) << why;
    EXPECT_TRUE(fs::is_symlink(ini)) << "the link is kept";
    EXPECT_EQ(Contents(real), "# mine\nmusic-volume = 30\nunknown = 1\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    const fs::path fresh = root_ / "new" / "deeper" / "vantorel.ini";
    ASSERT_TRUE(vplat::SaveChangedSettings(fresh.string(), o, {"music-volume", "mute"}, why)) << why;
    // A file made by this path holds only the settings named as changed, without comments.
    // WriteSettings, by contrast, writes the full text.
    EXPECT_EQ(Contents(fresh), "music-volume = 30\nmute = no\n");

    const fs::path folder = root_ / "folder.ini";
    fs::create_directories(folder);
    EXPECT_FALSE(vplat::SaveChangedSettings(folder.string(), o, {"mute"}, why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
