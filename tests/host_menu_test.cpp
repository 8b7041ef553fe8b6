// The host's menu model, its drawing in the game's font, and the lines on
// screen: navigation and confirmations, options changed in place, keys
// bound by pressing and the bindings refused, "how to play" naming the keys
// bound now, the font read from cg.qda, and the lines' few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Bindings.h"
#include "HostMessages.h"
#include "HostOptions.h"
#include "HowToPlay.h"
#include "Menu.h"
#include "MenuDraw.h"
#include "MenuFont.h"
#include "Overlay.h"

namespace {

using vhost::Menu;
using vhost::MenuAnswer;
using vhost::MenuCommand;
using vhost::MenuPage;

// Moves the cursor to the row labelled `label` on the page shown.
void GoTo(Menu& menu, const std::string& label) {
    // Down wraps round, as the main page's test shows, so RowCount() steps at most visit each row
    // once. A label that is not there ends the loop instead of hanging it, and the check below
    // then fails.
    for (int i = 0; i < menu.RowCount() && menu.Label(menu.Cursor()) != label; ++i) menu.Command(MenuCommand::Down);
    // A failed ASSERT returns from this helper only: the test that called it is marked as failed
    // but goes on from whatever row the cursor is on.
    ASSERT_EQ(menu.Label(menu.Cursor()), label);
}

TEST(HostMenu, MainPageLeadsToEveryPageAndBackKeepsTheCursor) {
    // The menu changes the options object it is given, and later tests read the changes back from
    // it, so the object is declared first and outlives the menu.
    vplat::HostOptions options;
    Menu menu(options);
    menu.Open(MenuPage::Main);
    // RESUME, the four pages in the table below, BACK TO THE TITLE and QUIT make seven.
    ASSERT_EQ(menu.RowCount(), 7);
    const struct {
        const char* label;
        MenuPage page;
    } pages[] = {{"OPTIONS", MenuPage::Options}, {"CONTROLS", MenuPage::Controls},
                 {"REPLAYS", MenuPage::Replays}, {"HOW TO PLAY", MenuPage::HowToPlay}};
    for (const auto& p : pages) {
        GoTo(menu, p.label);
        // Moving between pages is the menu's own business: the caller gets Nothing, and the new
        // page shows only through Page().
        EXPECT_EQ(menu.Command(MenuCommand::Choose).kind, MenuAnswer::Nothing);
        EXPECT_EQ(menu.Page(), p.page) << p.label;
        menu.Command(MenuCommand::Back);
        EXPECT_EQ(menu.Page(), MenuPage::Main);
        EXPECT_EQ(menu.Label(menu.Cursor()), p.label) << "the cursor comes back to where it was";
    }
    GoTo(menu, "BACK TO THE TITLE");
    EXPECT_EQ(menu.Command(MenuCommand::Choose).kind, MenuAnswer::BackToTitle);
    GoTo(menu, "QUIT");
    // The menu only reports the choice. It stays open on the same row, which is why the next Down
    // can go on from QUIT.
    EXPECT_EQ(menu.Command(MenuCommand::Choose).kind, MenuAnswer::Quit);
    menu.Command(MenuCommand::Down);  // wraps round to the top
    EXPECT_EQ(menu.Label(menu.Cursor()), "RESUME");
    EXPECT_EQ(menu.Command(MenuCommand::Choose).kind, MenuAnswer::Resume);
    EXPECT_EQ(menu.Command(MenuCommand::Back).kind, MenuAnswer::Resume) << "back on the first page resumes";
}

// The browser's page cannot close its tab: its menu has no Quit, and the
// cursor wraps from the last row it has.
TEST(HostMenu, AHostWithoutQuitLeavesItOut) {
    vplat::HostOptions options;
    Menu menu(options);
    menu.OfferQuit(false);
    menu.Open(MenuPage::Main);
    // One row fewer than the seven of a host that offers quitting.
    ASSERT_EQ(menu.RowCount(), 6);
    for (int row = 0; row < menu.RowCount(); ++row) EXPECT_NE(menu.Label(row), "QUIT");
    // The cursor starts on row 0, so Up wraps to row 5, which is now the title row. The Down
    // further on wraps the other way.
    menu.Command(MenuCommand::Up);
    EXPECT_EQ(menu.Label(menu.Cursor()), "BACK TO THE TITLE");
    EXPECT_EQ(menu.Command(MenuCommand::Choose).kind, MenuAnswer::BackToTitle);
    menu.Command(MenuCommand::Down);
    EXPECT_EQ(menu.Label(menu.Cursor()), "RESUME");
}

// On this page Choose does not mean yes, unlike on the watch question: every command but Back
// keeps the game going.
TEST(HostMenu, ConfirmLeavingTakesOnlyBackAsYes) {
    vplat::HostOptions options;
    Menu menu(options);
    for (MenuCommand c : {MenuCommand::Up, MenuCommand::Down, MenuCommand::Left, MenuCommand::Right,
                          MenuCommand::Choose}) {
        // Opened afresh for each command, so that each one meets the question itself and not
        // whatever the answer before it left behind.
        menu.Open(MenuPage::ConfirmLeave);
        EXPECT_EQ(menu.Command(c).kind, MenuAnswer::Resume);
    }
    menu.Open(MenuPage::ConfirmLeave);
    EXPECT_EQ(menu.Command(MenuCommand::Back).kind, MenuAnswer::BackToTitle);
}

// The replays page with three replays listed, the cursor on the second.
Menu& OnSecondReplay(Menu& menu) {
    // Each entry pairs the label shown with the replay's path. A Watch answer gives the entry's
    // index in this list, counted from 0, so the second replay is 1.
    menu.SetReplays({{"12-18 10:00 S1 ROTATE 100 0:10", "/r/a.replay"},
                     {"12-18 11:00 S2 LASER 200 0:20", "/r/b.replay"},
                     {"12-18 12:00 S1 WIDE 300 0:30", "/r/c.replay"}});
    menu.Open(MenuPage::Main);
    GoTo(menu, "REPLAYS");
    menu.Command(MenuCommand::Choose);
    menu.Command(MenuCommand::Down);
    // Handing back the same menu lets a caller chain its next command onto the call.
    return menu;
}

// Watching a replay ends the session: with a game under way the menu asks
// first, as Esc does, unless the player turned confirm-leaving off.
TEST(HostMenu, AReplayChosenWithAGameUnderWayIsAskedAbout) {
    // All four pairs of the two conditions: the question comes only when both hold, so either one
    // being false is enough to watch at once.
    const struct {
        bool underWay, confirm, asks;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        vplat::HostOptions options;
        options.confirmLeave = c.confirm;
        Menu menu(options);
        menu.GameUnderWay(c.underWay);
        OnSecondReplay(menu);
        const MenuAnswer answer = menu.Command(MenuCommand::Choose);
        // Names the case in a failure message, since all four run through the same checks.
        const std::string at = std::string("under way ") + (c.underWay ? "yes" : "no") + ", confirm " +
                               (c.confirm ? "yes" : "no");
        if (!c.asks) {
            EXPECT_EQ(answer.kind, MenuAnswer::Watch) << at << ": watched at once";
            EXPECT_EQ(answer.value, 1) << at;
            // The answer has already been given, so there is no question page left to test.
            continue;
        }
        EXPECT_EQ(answer.kind, MenuAnswer::Nothing) << at;
        EXPECT_EQ(menu.Page(), MenuPage::ConfirmWatch) << at;
        // The arrows answer Nothing here, while on the leave question they answer Resume. The page
        // check after the loop makes sure that none of them closed the question.
        for (MenuCommand idle : {MenuCommand::Up, MenuCommand::Down, MenuCommand::Left, MenuCommand::Right})
            EXPECT_EQ(menu.Command(idle).kind, MenuAnswer::Nothing) << "the arrows leave the question up";
        EXPECT_EQ(menu.Page(), MenuPage::ConfirmWatch);
        // The second Choose is the yes. It must still know the replay picked before the question
        // page took the list's place.
        const MenuAnswer yes = menu.Command(MenuCommand::Choose);
        EXPECT_EQ(yes.kind, MenuAnswer::Watch) << at;
        EXPECT_EQ(yes.value, 1) << "the replay the cursor was on";
    }
}

TEST(HostMenu, BackFromTheWatchQuestionReturnsToTheListAtTheSameRow) {
    vplat::HostOptions options;
    Menu menu(options);
    menu.GameUnderWay(true);
    // The first Choose only brings up the question, because a game is under way and confirming is
    // on by default.
    OnSecondReplay(menu).Command(MenuCommand::Choose);
    ASSERT_EQ(menu.Page(), MenuPage::ConfirmWatch);
    EXPECT_EQ(menu.Command(MenuCommand::Back).kind, MenuAnswer::Nothing);
    EXPECT_EQ(menu.Page(), MenuPage::Replays);
    // Row 1 is the second replay, where the helper left the cursor; declining must not send it
    // back to the top.
    EXPECT_EQ(menu.Cursor(), 1);
    menu.Command(MenuCommand::Down);  // another replay, asked about again
    EXPECT_EQ(menu.Command(MenuCommand::Choose).kind, MenuAnswer::Nothing);
    // Down went from row 1 to row 2, so the answer must be 2: the replay remembered from the
    // declined question must not linger.
    const MenuAnswer answer = menu.Command(MenuCommand::Choose);
    EXPECT_EQ(answer.kind, MenuAnswer::Watch);
    EXPECT_EQ(answer.value, 2);
    // Turned off on the options page while the menu is open: no question then.
    menu.Open(MenuPage::Main);
    GoTo(menu, "OPTIONS");
    menu.Command(MenuCommand::Choose);
    GoTo(menu, "CONFIRM LEAVING");
    menu.Command(MenuCommand::Choose);
    menu.Command(MenuCommand::Back);
    GoTo(menu, "REPLAYS");
    menu.Command(MenuCommand::Choose);
    // The game is still under way, so only the option just switched off can explain the missing
    // question. The kind alone is checked here, not which replay is meant.
    EXPECT_EQ(menu.Command(MenuCommand::Choose).kind, MenuAnswer::Watch);
}

TEST(HostMenu, OptionsChangeInPlaceWithinTheirRanges) {
    vplat::HostOptions options;
    // Both volumes start at an end of their range, so that the cases can press against the limits.
    options.musicVolume = 100;
    options.effectsVolume = 0;
    Menu menu(options);
    menu.Open(MenuPage::Main);
    GoTo(menu, "OPTIONS");
    menu.Command(MenuCommand::Choose);
    const struct {
        const char* row;
        MenuCommand command;
        int times;
        std::string value;
    } cases[] = {
        {"MUSIC VOLUME", MenuCommand::Left, 3, "70"},
        {"MUSIC VOLUME", MenuCommand::Right, 5, "100"},  // stops at the top
        {"EFFECTS VOLUME", MenuCommand::Left, 1, "0"},   // and at the bottom
        {"MUTE", MenuCommand::Choose, 1, "YES"},
        {"FULL SCREEN", MenuCommand::Right, 1, "YES"},
        {"WINDOW SCALE", MenuCommand::Left, 1, "8"},     // auto, then round to 8
        {"WINDOW SCALE", MenuCommand::Right, 2, "1"},
        {"SCALING", MenuCommand::Right, 1, "INTEGER"},
        {"SCALING", MenuCommand::Left, 2, "SMOOTH"},
        {"PAUSE ON FOCUS LOSS", MenuCommand::Choose, 1, "NO"},
        {"CONFIRM LEAVING", MenuCommand::Choose, 1, "NO"},
    };
    // The cases share one menu and run in order, each starting from what the last one left. Music
    // goes from 100 to 70 in three steps of 10, then five steps right reach 100 after three and
    // stay there. Window scale goes from auto to 8, and two steps right lead through auto again to
    // 1.
    for (const auto& c : cases) {
        GoTo(menu, c.row);
        MenuAnswer answer;
        for (int i = 0; i < c.times; ++i) answer = menu.Command(c.command);
        // Only the last press is looked at. Changed is also the answer at a limit, where the value
        // stays as it was, so it does not prove that the value moved.
        EXPECT_EQ(answer.kind, MenuAnswer::Changed) << c.row;
        EXPECT_EQ(answer.value, menu.Cursor()) << c.row;
        EXPECT_EQ(menu.Value(menu.Cursor()), c.value) << c.row;
    }
    // The rows above show the menu's text; these checks make sure the same choices reached the
    // options object.
    EXPECT_EQ(options.musicVolume, 100);
    EXPECT_TRUE(options.mute);
    EXPECT_TRUE(options.fullScreen);
    EXPECT_EQ(options.windowScale, 1);
    EXPECT_EQ(options.scaling, vplat::Scaling::Smooth);
    EXPECT_FALSE(options.pauseOnFocusLoss);
    EXPECT_FALSE(options.confirmLeave);
}

// GoTo searches only the page shown, so this page has to be open before a test looks for one of
// its rows.
Menu& ControlsOpen(Menu& menu) {
    menu.Open(MenuPage::Main);
    GoTo(menu, "CONTROLS");
    menu.Command(MenuCommand::Choose);
    return menu;
}

TEST(HostMenu, KeysAreBoundByPressingThemOneOrSeveral) {
    vplat::HostOptions options;
    Menu menu(options);
    ControlsOpen(menu);
    GoTo(menu, "SHOOT");
    // Nothing has been set yet: an empty list in the options stands for the default keys, and the
    // row shows those.
    EXPECT_EQ(menu.Value(menu.Cursor()), "Z,SPACE,RETURN,KEYPAD ENTER");
    menu.Command(MenuCommand::Choose);
    ASSERT_TRUE(menu.Capturing());
    EXPECT_FALSE(menu.CapturingPad());
    // While the menu is capturing, the pressed key comes in by name through Bind and not as a
    // command. Rebound is an answer of its own, apart from the Changed of an ordinary option.
    EXPECT_EQ(menu.Bind("J").kind, MenuAnswer::Rebound);
    EXPECT_EQ(options.keys[vplat::ActShoot], (std::vector<std::string>{"J"})) << "pressing replaces the list";
    menu.Command(MenuCommand::Right);  // right adds a key
    ASSERT_TRUE(menu.Capturing());
    EXPECT_EQ(menu.Bind("K").kind, MenuAnswer::Rebound);
    EXPECT_EQ(options.keys[vplat::ActShoot], (std::vector<std::string>{"J", "K"}));
    menu.Command(MenuCommand::Choose);
    menu.Command(MenuCommand::Back);  // Esc while waiting keeps the binding
    EXPECT_FALSE(menu.Capturing());
    // Still J and K: starting a capture does not empty the list, so giving up loses nothing.
    EXPECT_EQ(options.keys[vplat::ActShoot].size(), 2u);

    GoTo(menu, "PAD BOMB");
    menu.Command(MenuCommand::Choose);
    // The SHOOT row gave false here. This tells the caller whether a key or a pad button is being
    // waited for.
    EXPECT_TRUE(menu.CapturingPad());
    EXPECT_EQ(menu.Bind("y").kind, MenuAnswer::Rebound);
    EXPECT_EQ(options.padButtons[vplat::PadBomb], (std::vector<std::string>{"y"}));

    GoTo(menu, "RESET TO DEFAULTS");
    EXPECT_EQ(menu.Command(MenuCommand::Choose).kind, MenuAnswer::Rebound);
    // Resetting empties the lists and does not write the default names into them, since empty
    // already means default.
    EXPECT_TRUE(options.keys[vplat::ActShoot].empty());
    EXPECT_TRUE(options.padButtons[vplat::PadBomb].empty());
}

TEST(HostMenu, BindingsThatLeaveNoWayToResumeChooseOrQuitAreRefused) {
    const struct {
        const char* row;
        const char* name;
    } refused[] = {
        {"PAUSE", "Escape"},       // Esc must stay the way back and out
        {"PAUSE", "Return"},       // Return must still choose
        {"SCREENSHOT", "Up"},      // the arrows must still move
        {"FULL SCREEN", "Keypad Enter"},
        {"PAUSE", "Z"},            // a key the game shoots with
        {"SHOOT", "P"},            // a host key
        {"PAD PAUSE", "a"},        // the pad's choose
        {"PAD BACK", "dpdown"},
    };
    for (const auto& c : refused) {
        // A fresh set of options for each pair, so that a binding wrongly accepted in one case
        // cannot change the outcome of the next.
        vplat::HostOptions options;
        Menu menu(options);
        ControlsOpen(menu);
        GoTo(menu, c.row);
        menu.Command(MenuCommand::Choose);
        EXPECT_EQ(menu.Bind(c.name).kind, MenuAnswer::Nothing) << c.row << " " << c.name;
        // With a start position of 0, rfind can match only at the very beginning, so this tests
        // for a prefix.
        EXPECT_EQ(menu.Notice().rfind("NO: ", 0), 0u) << c.row << " " << c.name;
        EXPECT_FALSE(menu.Capturing());
        // A refusal must leave every list empty, that is, at its defaults, and not just the list
        // of the row that was tried.
        for (const auto& list : options.hostKeys) EXPECT_TRUE(list.empty());
        for (const auto& list : options.padButtons) EXPECT_TRUE(list.empty());
        for (const auto& list : options.keys) EXPECT_TRUE(list.empty());
    }
    // The rule can also be asked directly: it returns the reason as text when the keys are
    // refused, and a null pointer when they are allowed.
    EXPECT_STREQ(vplat::RefusedHostKeys(vplat::HostPause, {}), "it would leave no key");
    EXPECT_EQ(vplat::RefusedHostKeys(vplat::HostPause, {"Pause", "F1"}), nullptr);
    // The same button "a" is refused for PAD PAUSE above, because there it would clash with
    // choosing.
    EXPECT_EQ(vplat::RefusedPadButtons(vplat::PadShoot, {"a"}), nullptr) << "the pad's own game buttons are free";
}

TEST(HostMessages, LinesLastTheirFewSecondsFromWhenTheyAreFirstShown) {
    vplat::HostMessages m;
    m.Post("settings: 2 lines ignored");  // before the window: no clock yet
    // The first Update that sees a line starts its time, so this one counts from 100000. Update
    // returns whether the lines shown have changed.
    EXPECT_TRUE(m.Update(100000));
    EXPECT_FALSE(m.Update(100001)) << "nothing changed";
    m.Post("saved vantorel-2026-12-18_21-05-33.png and more text past forty");
    EXPECT_TRUE(m.Update(101000));
    ASSERT_EQ(m.Count(), 2);
    // The text is longer than a line holds and is cut to MessageLength characters.
    EXPECT_EQ(std::string(m.Line(1)).size(), size_t(vplat::MessageLength));
    // A line goes at exactly its start plus MessageShownMs. The second one was first shown 1000 ms
    // later, so it stays and moves up to index 0.
    EXPECT_TRUE(m.Update(100000 + vplat::MessageShownMs));
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(std::string(m.Line(0)).substr(0, 5), "saved");
    EXPECT_TRUE(m.Update(101000 + vplat::MessageShownMs));
    EXPECT_EQ(m.Count(), 0);
    // Two more than fit, so "0" and "1" are pushed out. Each text is a temporary that is gone
    // after the call, so Post has to keep its own copy.
    for (int i = 0; i < vplat::MessageSlots + 2; ++i) m.Post(std::to_string(i).c_str());
    m.Update(0);
    ASSERT_EQ(m.Count(), vplat::MessageSlots);
    EXPECT_STREQ(m.Line(0), "2") << "the oldest made room";
    // The accented letter is two bytes in UTF-8, and each byte outside ASCII becomes its own
    // question mark. The slots are still full, so the new line takes the last one.
    m.Post("caf\xc3\xa9");
    EXPECT_STREQ(m.Line(vplat::MessageSlots - 1), "caf??");
}

TEST(HostMenuDrawing, WritesInTheGamesFontOnlyOnTheOverlay) {
    vhost::MenuFont font;
    std::string why;
    ASSERT_TRUE(font.Load(VANTOREL_DATA_DIR "/cg.qda", why)) << why;
    vhost::Overlay overlay(640, 480);
    EXPECT_TRUE(overlay.Empty());
    font.Write(overlay, 0, 0, "A");
    // Counts the fully opaque pixels in the 16 by 16 cell of one glyph; the top byte of a pixel is
    // its alpha.
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) lit += (overlay.At(x, y) >> 24) == 0xFF;
    EXPECT_GT(lit, 10) << "the glyph of A has pixels";
    EXPECT_EQ(overlay.At(20, 0), 0u) << "nothing past the glyph";
    overlay.Clear();
    font.Write(overlay, 0, 0, " ");
    EXPECT_TRUE(overlay.Empty()) << "a space draws nothing";

    vplat::HostOptions options;
    Menu menu(options);
    // This menu has not been opened yet.
    DrawMenu(menu, font, overlay);
    EXPECT_TRUE(overlay.Empty()) << "a closed menu draws nothing";
    for (MenuPage page : {MenuPage::Main, MenuPage::ConfirmLeave, MenuPage::ConfirmWatch}) {
        menu.Open(page);
        // Without clearing, what the page before had drawn would satisfy the check that something
        // is there.
        overlay.Clear();
        DrawMenu(menu, font, overlay);
        EXPECT_FALSE(overlay.Empty());
        EXPECT_EQ(overlay.At(0, 0), 0u) << "the picture's corner stays clear";
    }
    EXPECT_FALSE(font.Load("/nonexistent/cg.qda", why));
    EXPECT_FALSE(why.empty());
}

TEST(HostMenuDrawing, MessagesSitOnAStripAtTheBottom) {
    vhost::MenuFont font;
    std::string why;
    ASSERT_TRUE(font.Load(VANTOREL_DATA_DIR "/cg.qda", why)) << why;
    vhost::Overlay overlay(640, 480);
    vplat::HostMessages m;
    DrawMessages(m, font, overlay);
    EXPECT_TRUE(overlay.Empty());
    m.Post("PAD CONNECTED");
    m.Update(0);
    DrawMessages(m, font, overlay);
    // The strip reaches the left edge, so its background shows even at x 0. Row 400 of the 480
    // lies above it and stays clear.
    EXPECT_NE(overlay.At(0, 460), 0u);
    EXPECT_EQ(overlay.At(0, 400), 0u);
}

}  // namespace

namespace {

using vhost::HostOffers;
using vhost::HowToPlayLines;
using Lines = std::vector<std::string>;

// The key lines come first, down to the gap before the rules.
Lines KeyLines(const vplat::HostOptions& options, HostOffers offers = {}) {
    Lines lines = HowToPlayLines(options, offers);
    // Cuts the list just before the first rule, so the empty gap line stays as the last element.
    // If that rule's wording changed, find would give the end, nothing would be cut, and the
    // comparisons would see the rules too.
    lines.resize(std::find(lines.begin(), lines.end(), "SHOOT ALSO CHOOSES IN MENUS.") - lines.begin());
    return lines;
}

TEST(HowToPlay, DefaultBindingsGiveTheirKeysInTheControlsOrder) {
    const Lines expected = {
        "MOVE: ARROWS, KEYPAD, PAD",
        "SHOOT: Z, SPACE, RETURN, PAD A",  // keypad Enter has no room
        "BOMB: X, PAD B",                  // Esc has its own line
        "SLOW: C, PAD X, PAD LEFTSHOULDER",
        "PAUSE: P, PAUSE, PAD START",
        "SCREENSHOT: F12",
        "FULL SCREEN: F5, F11, ALT+ENTER",
        "BACK TO THE TITLE: ESC, PAD BACK",
        "QUIT: ESC ON THE TITLE",
        "",
    };
    // Comparing whole vectors checks the order and the number of lines as well as their text.
    EXPECT_EQ(KeyLines(vplat::HostOptions{}), expected);
}

// What the player bound in the controls page or the settings file shows;
// a list too long for the line keeps its first names whole.
TEST(HowToPlay, ReboundKeysShowAtOnce) {
    // The last case shows names cut at 34 characters. That is why "SHOOT: Z, SPACE, RETURN, PAD Y"
    // has no PAD X, which would make 37, and why the slow line drops RIGHT SHIFT, which would make
    // 36 with PAD X. The pad's first button keeps its place even when keys have to go.
    const struct {
        const char* setting;
        std::function<void(vplat::HostOptions&)> bind;
        std::string line;
    } cases[] = {
        {"key-shoot = J", [](auto& o) { o.keys[vplat::ActShoot] = {"J"}; }, "SHOOT: J, PAD A"},
        {"pad-shoot = y, x", [](auto& o) { o.padButtons[vplat::PadShoot] = {"y", "x"}; },
         "SHOOT: Z, SPACE, RETURN, PAD Y"},
        {"key-bomb = Escape", [](auto& o) { o.keys[vplat::ActBomb] = {"Escape"}; }, "BOMB: ESCAPE, PAD B"},
        {"key-pause = F1", [](auto& o) { o.hostKeys[vplat::HostPause] = {"F1"}; }, "PAUSE: F1, PAD START"},
        {"key-fullscreen = F2", [](auto& o) { o.hostKeys[vplat::HostFullScreen] = {"F2"}; },
         "FULL SCREEN: F2, ALT+ENTER"},
        {"pad-back = y", [](auto& o) { o.padButtons[vplat::PadBack] = {"y"}; }, "BACK TO THE TITLE: ESC, PAD Y"},
        {"W, S, A, D to move",
         [](auto& o) {
             // The first keys of the four directions are joined in the order up, down, left,
             // right, giving W/S/A/D; the second keys together make up ARROWS.
             o.keys[vplat::ActUp] = {"W", "Up"};
             o.keys[vplat::ActDown] = {"S", "Down"};
             o.keys[vplat::ActLeft] = {"A", "Left"};
             o.keys[vplat::ActRight] = {"D", "Right"};
         },
         "MOVE: W/S/A/D, ARROWS, PAD"},
        {"key-slow = Left Shift, Right Shift, ...",
         [](auto& o) { o.keys[vplat::ActSlow] = {"Left Shift", "Right Shift", "Left Ctrl"}; },
         "SLOW: LEFT SHIFT, PAD X"},  // no room for the right one
        {"a name longer than the line",
         [](auto& o) { o.hostKeys[vplat::HostScreenshot] = {"Application Control Keypad Backspace"}; },
         "SCREENSHOT: APPLICATION CONTROL KE"},
    };
    for (const auto& c : cases) {
        // Every line not rebound keeps its defaults. ALT+ENTER and ESC are in the expected lines
        // although the lists never name them, so rebinding does not remove them.
        vplat::HostOptions options;
        c.bind(options);
        const Lines lines = KeyLines(options);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
            << c.setting << ": no line \"" << c.line << "\" in\n" << ::testing::PrintToString(lines);
    }
}

// The browser's page saves no screenshots and cannot close its tab.
TEST(HowToPlay, ABackEndWithoutScreenshotOrQuitLeavesThemOut) {
    // The first offer is quitting and the second is screenshots, as the comparison with the menu
    // at the end of this test shows.
    const Lines lines = KeyLines(vplat::HostOptions{}, HostOffers{false, false});
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SCREENSHOT"), std::string::npos) << line;
        EXPECT_EQ(line.find("QUIT"), std::string::npos) << line;
    }
    // The last element is the empty gap line, so the one before it is the last line about keys.
    EXPECT_EQ(lines.end()[-2], "ESC ON THE TITLE ENDS THE GAME");
    // Nine lines instead of ten: the screenshot line goes, while the quit line is only replaced by
    // another.
    EXPECT_EQ(lines.size(), KeyLines(vplat::HostOptions{}).size() - 1) << "one line less: the quit is worded for the page";

    vplat::HostOptions options;
    Menu menu(options);
    menu.OfferScreenshot(false);
    EXPECT_EQ(menu.HowToPlay(), HowToPlayLines(options, HostOffers{true, false})) << "the menu passes its offers on";
}

// Every line fits the page and the font, however long the bound names.
TEST(HowToPlay, NoLineIsWiderThanThePageOrOutsideTheFont) {
    // Names longer than a line and several to a list, so that both the cutting of one name and the
    // dropping of whole ones are put to work on every line.
    vplat::HostOptions longNames;
    for (auto& list : longNames.keys) list = {"Keypad Memsubtract", "Application Control Keypad Backspace", "Z"};
    for (auto& list : longNames.hostKeys) list = {"Audio Fastforward", "Keypad Hexadecimal"};
    for (auto& list : longNames.padButtons) list = {"rightshoulder", "leftshoulder", "misc1", "paddle1"};
    for (const vplat::HostOptions& options : {vplat::HostOptions{}, longNames})
        for (const HostOffers offers : {HostOffers{}, HostOffers{false, false}})
            for (const std::string& line : HowToPlayLines(options, offers)) {
                EXPECT_LE(int(line.size()), vhost::HowToPlayColumns) << line;
                // The range also takes in digits and common punctuation, but ends at Z, so a name
                // that was not turned into capitals fails.
                for (char c : line) EXPECT_TRUE(c >= ' ' && c <= 'Z') << "upper case ASCII only: " << line;
            }
    const Lines rules = HowToPlayLines(vplat::HostOptions{}, {});
    EXPECT_EQ(rules.back(), "YOUR SHIP'S MIDDLE CAN BE HIT.") << "the game's rules stay below the keys";
}

}  // namespace
