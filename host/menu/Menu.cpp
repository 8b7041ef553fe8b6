// The host's menu model.  See Menu.h.
#include "Menu.h"

#include <algorithm>
#include <cctype>

#include "Bindings.h"
#include "HowToPlay.h"
#include "options/OptionValues.h"

namespace vhost {

namespace {

using vplat::HostOptions;

// Indexed by MainRow, so the order must match that enum. The array's size is fixed by
// MainRowCount: a row added there without a label here compiles, but leaves a null pointer that
// Label would turn into a std::string.
const char* const MainLabels[MainRowCount] = {"RESUME", "OPTIONS", "CONTROLS", "REPLAYS",
                                              "HOW TO PLAY", "BACK TO THE TITLE", "QUIT"};
// In the order of OptionRow, which Label uses as a bare index.
const char* const OptionLabels[OptionRowCount] = {"MUSIC VOLUME", "EFFECTS VOLUME", "MUTE", "FULL SCREEN",
                                                  "WINDOW SCALE", "SCALING", "PAUSE ON FOCUS LOSS",
                                                  "CONFIRM LEAVING", "BACK"};
// In the order of vplat::KeyAction. Besides the controls page, Bind's refusal message and the "how
// to play" lines use these words.
const char* const KeyLabels[vplat::KeyActionCount] = {"UP", "DOWN", "LEFT", "RIGHT",
                                                      "SHOOT", "BOMB", "SLOW", "BUTTON 3"};
const char* const HostKeyLabels[vplat::HostKeyCount] = {"PAUSE", "SCREENSHOT", "FULL SCREEN"};
const char* const PadLabels[vplat::PadActionCount] = {"PAD SHOOT", "PAD BOMB", "PAD SLOW",
                                                      "PAD BUTTON 3", "PAD PAUSE", "PAD BACK"};

// Volumes move by this much and are clamped, so 5 steps down to 0, and the next step up gives 10.
constexpr int VolumeStep = 10;
// Replays past the twelfth stay in replays_ but get no row, so the cursor cannot reach them.
constexpr int MostReplaysShown = 12;

// The controls page: game keys, host keys, pad buttons, reset, back.
constexpr int GameKeyRows = vplat::KeyActionCount, HostKeyRows = vplat::HostKeyCount,
              PadRows = vplat::PadActionCount;

std::string YesNo(bool on) { return on ? "YES" : "NO"; }

// The cast matters: toupper is undefined for negative values other than EOF, which a signed char
// gives for bytes above 127.
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// {"Up", "W"} becomes "UP,W"; an empty list gives "".
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ",") + Upper(n);
    return text;
}

// C++'s % keeps the sign of the left side, hence the second step: -1 of 7 is -1, then 6, then 6.
// The count must not be zero.
int Wrapped(int value, int count) { return ((value % count) + count) % count; }

// The order in which left and right step through the scalings. Step searches this table without an
// end check, so each value the option can hold must be in it, and the count Step wraps by must
// match its length.
const vplat::Scaling Scalings[] = {vplat::Scaling::Sharp, vplat::Scaling::Integer, vplat::Scaling::Nearest,
                                   vplat::Scaling::Smooth};

// Case is ignored, so "escape" and "Escape" are one key here.
bool HasName(const std::vector<std::string>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& n) { return Upper(n) == Upper(name); });
}

// The game action a key is bound to, or -1.
int GameActionOf(const HostOptions& o, const std::string& key) {
    // Goes in enum order and stops at the first match, so a key bound to two actions is reported
    // under the earlier one.
    for (int a = 0; a < vplat::KeyActionCount; ++a)
        if (HasName(vplat::BoundKeys(o, vplat::KeyAction(a)), key)) return a;
    return -1;
}

// The counterpart of GameActionOf for the host's keys, -1 when none has it. Bind uses the two to
// keep a key from serving both groups.
int HostKeyOf(const HostOptions& o, const std::string& key) {
    for (int k = 0; k < vplat::HostKeyCount; ++k)
        if (HasName(vplat::BoundHostKeys(o, vplat::HostKey(k)), key)) return k;
    return -1;
}

}  // namespace

const char* MainRowLabel(MainRow row) { return MainLabels[row]; }
const char* KeyActionLabel(vplat::KeyAction action) { return KeyLabels[action]; }
const char* HostKeyLabel(vplat::HostKey key) { return HostKeyLabels[key]; }

// The two extra rows are reset and back: with the 8, 3 and 6 labels above, 19 rows.
int ControlRowCount() { return GameKeyRows + HostKeyRows + PadRows + 2; }

// Takes each group's size off the row until it falls inside one, leaving the index within that
// group. Row 9 is past the 8 game keys, so it becomes host key 1, SCREENSHOT; row 17 leaves 6
// after both subtractions, which equals PadRows and is the reset row. Anything beyond is Back.
// Label, Value, Step, Choose and Bind all find their row through this, so a new group needs adding
// only here and in ControlRowCount, plus a case in their switches.
ControlRow ControlRowAt(int row) {
    if (row < GameKeyRows) return {ControlRow::GameKey, row};
    row -= GameKeyRows;
    if (row < HostKeyRows) return {ControlRow::HostKeyRow, row};
    row -= HostKeyRows;
    if (row < PadRows) return {ControlRow::PadButton, row};
    return {row == PadRows ? ControlRow::Reset : ControlRow::Back, 0};
}

// Built anew on each call from the live options, so a binding just changed is already in the text.
std::vector<std::string> Menu::HowToPlay() const {
    return HowToPlayLines(options_, {offerQuit_, offerScreenshot_});
}

// Both cursors are reset, so a page opened directly also goes back to the main page's first row.
// The replay list, the offers and the game-under-way flag are left as the caller set them.
void Menu::Open(MenuPage page) {
    open_ = true;
    capturing_ = false;
    notice_.clear();
    page_ = page;
    cursor_ = 0;
    mainCursor_ = 0;
}

// The main page's row is saved before page_ is overwritten, so coming back from OPTIONS lands on
// OPTIONS again. Other pages start at their first row each time.
void Menu::Go(MenuPage page) {
    if (page_ == MenuPage::Main) mainCursor_ = cursor_;
    page_ = page;
    cursor_ = page == MenuPage::Main ? mainCursor_ : 0;
    capturing_ = false;
    notice_.clear();
}

int Menu::RowCount() const {
    switch (page_) {
        case MenuPage::Main: return offerQuit_ ? MainRowCount : MainQuit;  // Quit is the last row
        case MenuPage::Options: return OptionRowCount;
        case MenuPage::Controls: return ControlRowCount();
        // The extra row is BACK: 20 replays give 13 rows, none gives just the one.
        case MenuPage::Replays: return int(std::min<size_t>(replays_.size(), MostReplaysShown)) + 1;
        case MenuPage::HowToPlay: return 1;
        // These pages have no rows to move over. Command answers them before it reaches Wrapped,
        // which would otherwise divide by zero.
        case MenuPage::ConfirmLeave:
        case MenuPage::ConfirmWatch: return 0;
    }
    return 0;
}

// The row must lie between 0 and RowCount() - 1; the label tables are indexed without a check.
std::string Menu::Label(int row) const {
    switch (page_) {
        case MenuPage::Main: return MainLabels[row];
        case MenuPage::Options: return OptionLabels[row];
        case MenuPage::Controls: {
            const ControlRow r = ControlRowAt(row);
            switch (r.kind) {
                case ControlRow::GameKey: return KeyLabels[r.action];
                case ControlRow::HostKeyRow: return HostKeyLabels[r.action];
                case ControlRow::PadButton: return PadLabels[r.action];
                case ControlRow::Reset: return "RESET TO DEFAULTS";
                case ControlRow::Back: return "BACK";
            }
            return "";
        }
        case MenuPage::Replays: return row < RowCount() - 1 ? replays_[row].line : "BACK";
        case MenuPage::HowToPlay: return "BACK";
        case MenuPage::ConfirmLeave:
        case MenuPage::ConfirmWatch: return "";
    }
    return "";
}

std::string Menu::Value(int row) const {
    const HostOptions& o = options_;
    if (page_ == MenuPage::Options) {
        switch (OptionRow(row)) {
            case RowMusicVolume: return std::to_string(o.musicVolume);
            case RowEffectsVolume: return std::to_string(o.effectsVolume);
            case RowMute: return YesNo(o.mute);
            case RowFullScreen: return YesNo(o.fullScreen);
            case RowWindowScale: return Upper(vplat::WindowScaleName(o.windowScale));
            case RowScaling: return Upper(vplat::ScalingName(o.scaling));
            case RowPauseOnFocusLoss: return YesNo(o.pauseOnFocusLoss);
            case RowConfirmLeave: return YesNo(o.confirmLeave);
            default: return "";
        }
    }
    if (page_ == MenuPage::Controls) {
        // The row waiting for a press shows the prompt in place of its binding, which is still the
        // old one until Bind succeeds.
        if (capturing_ && row == cursor_) return adding_ ? "ADD: PRESS" : "PRESS";
        const ControlRow r = ControlRowAt(row);
        switch (r.kind) {
            case ControlRow::GameKey: return Joined(vplat::BoundKeys(o, vplat::KeyAction(r.action)));
            case ControlRow::HostKeyRow: return Joined(vplat::BoundHostKeys(o, vplat::HostKey(r.action)));
            case ControlRow::PadButton: return Joined(vplat::BoundPadButtons(o, vplat::PadAction(r.action)));
            default: return "";
        }
    }
    return "";
}

// The order of the tests matters: the confirmations and a running capture take the command before
// any cursor movement. A closed menu answers Nothing. Resume and BackToTitle do not close the menu
// here; open_ stays set until the caller uses Close.
MenuAnswer Menu::Command(MenuCommand command) {
    if (!open_) return {};
    if (page_ == MenuPage::ConfirmLeave)  // only Esc leaves; anything else stays in the game
        return {command == MenuCommand::Back ? MenuAnswer::BackToTitle : MenuAnswer::Resume};
    if (page_ == MenuPage::ConfirmWatch) return AnswerWatch(command);
    if (capturing_) {  // Esc (or the bomb key) while waiting for a key: keep the binding
        if (command == MenuCommand::Back) {
            capturing_ = false;
            notice_.clear();
        }
        // Other commands are swallowed, so an arrow key pressed as the new binding cannot move the
        // cursor off the row that Bind will write to.
        return {};
    }
    const int rows = RowCount();
    switch (command) {
        case MenuCommand::Up: cursor_ = Wrapped(cursor_ - 1, rows); notice_.clear(); return {};
        case MenuCommand::Down: cursor_ = Wrapped(cursor_ + 1, rows); notice_.clear(); return {};
        case MenuCommand::Left: return Step(-1);
        case MenuCommand::Right: return Step(+1);
        case MenuCommand::Choose: return Choose();
        case MenuCommand::Back:
            if (page_ == MenuPage::Main) return {MenuAnswer::Resume};
            Go(MenuPage::Main);
            return {};
    }
    return {};
}

// Left and right change an option's value; on a binding, right adds a key.
MenuAnswer Menu::Step(int direction) {
    HostOptions& o = options_;
    if (page_ == MenuPage::Controls) {
        const ControlRow r = ControlRowAt(cursor_);
        // Reset and Back have no binding to add to, so they never start a capture.
        if (direction > 0 && r.kind != ControlRow::Reset && r.kind != ControlRow::Back) {
            capturing_ = adding_ = true;
            notice_ = "PRESS THE KEY TO ADD (ESC: CANCEL)";
        }
        return {};
    }
    if (page_ != MenuPage::Options) return {};
    // Volumes stop at 0 and at the largest value; they do not wrap.
    const auto volume = [direction](int& v) { v = std::clamp(v + direction * VolumeStep, 0, vplat::LargestVolume); };
    switch (OptionRow(cursor_)) {
        case RowMusicVolume: volume(o.musicVolume); break;
        case RowEffectsVolume: volume(o.effectsVolume); break;
        // The values run from 0 to LargestWindowScale, hence the + 1; left from 0 goes to the
        // largest.
        case RowWindowScale: o.windowScale = Wrapped(o.windowScale + direction, vplat::LargestWindowScale + 1); break;
        case RowScaling: {
            int i = 0;
            while (Scalings[i] != o.scaling) ++i;
            o.scaling = Scalings[Wrapped(i + direction, 4)];
            break;
        }
        case RowOptionsBack: return {};
        // Step and Choose hand rows to each other: Step handles the volumes, scale and scaling
        // itself, Choose the switches. A new option row must get a case in one of them, or the two
        // would call each other without end.
        default: return Choose();  // a switch flips either way
    }
    return {MenuAnswer::Changed, cursor_};
}

MenuAnswer Menu::Choose() {
    HostOptions& o = options_;
    switch (page_) {
        case MenuPage::Main:
            switch (MainRow(cursor_)) {
                case MainResume: return {MenuAnswer::Resume};
                case MainOptions: Go(MenuPage::Options); return {};
                case MainControls: Go(MenuPage::Controls); return {};
                case MainReplays: Go(MenuPage::Replays); return {};
                case MainHowToPlay: Go(MenuPage::HowToPlay); return {};
                case MainToTitle: return {MenuAnswer::BackToTitle};
                case MainQuit: return {MenuAnswer::Quit};
                default: return {};
            }
        case MenuPage::Options:
            switch (OptionRow(cursor_)) {
                case RowMute: o.mute = !o.mute; break;
                case RowFullScreen: o.fullScreen = !o.fullScreen; break;
                case RowPauseOnFocusLoss: o.pauseOnFocusLoss = !o.pauseOnFocusLoss; break;
                case RowConfirmLeave: o.confirmLeave = !o.confirmLeave; break;
                case RowOptionsBack: Go(MenuPage::Main); return {};
                default: return Step(+1);  // volumes, scale and scaling go up, round
            }
            return {MenuAnswer::Changed, cursor_};
        case MenuPage::Controls: {
            const ControlRow r = ControlRowAt(cursor_);
            if (r.kind == ControlRow::Back) {
                Go(MenuPage::Main);
                return {};
            }
            if (r.kind == ControlRow::Reset) {
                // Empty lists stand for the default bindings, so clearing them is the whole reset.
                for (auto& list : o.keys) list.clear();
                for (auto& list : o.padButtons) list.clear();
                for (auto& list : o.hostKeys) list.clear();
                notice_ = "EVERY KEY AND BUTTON AS AT FIRST";
                return {MenuAnswer::Rebound};
            }
            // Choosing a row replaces its binding, where Step's right adds to it; adding_ tells
            // Bind which.
            capturing_ = true;
            adding_ = false;
            notice_ = r.kind == ControlRow::PadButton ? "PRESS A PAD BUTTON (ESC: CANCEL)" : "PRESS A KEY (ESC: CANCEL)";
            return {};
        }
        case MenuPage::Replays:
            if (cursor_ == RowCount() - 1) {
                Go(MenuPage::Main);
                return {};
            }
            // Replay rows match replays_ one to one from the start, so the cursor is also the
            // replay's index.
            if (!LeavingAsks(options_, gameUnderWay_)) return {MenuAnswer::Watch, cursor_};
            page_ = MenuPage::ConfirmWatch;  // the cursor stays on the replay's row
            return {};
        case MenuPage::HowToPlay: Go(MenuPage::Main); return {};
        case MenuPage::ConfirmLeave: return {MenuAnswer::Resume};
        case MenuPage::ConfirmWatch: return AnswerWatch(MenuCommand::Choose);
    }
    return {};
}

// The question before a replay ends the game under way: choose watches the
// replay, back returns to the list at its row, the rest does nothing.
MenuAnswer Menu::AnswerWatch(MenuCommand command) {
    if (command == MenuCommand::Choose) return {MenuAnswer::Watch, cursor_};
    // Sets page_ directly, since Go would put the cursor back on the first row.
    if (command == MenuCommand::Back) page_ = MenuPage::Replays;
    return {};
}

// The page is tested before the row, because cursor_ counts different rows on other pages.
bool Menu::CapturingPad() const {
    return capturing_ && page_ == MenuPage::Controls && ControlRowAt(cursor_).kind == ControlRow::PadButton;
}

// Builds the list the row would have, lets the rules for its kind refuse it, and stores it only if
// nothing objects. A refusal leaves the old binding and puts the reason in the notice. An empty
// name is ignored and the capture goes on waiting.
MenuAnswer Menu::Bind(const std::string& name) {
    if (!capturing_ || page_ != MenuPage::Controls || name.empty()) return {};
    HostOptions& o = options_;
    const ControlRow r = ControlRowAt(cursor_);
    // With "Up" bound, adding "W" gives {"Up", "W"} and replacing gives {"W"}. Adding a name
    // already there changes nothing. The bound list is the starting point, so adding to a row
    // still on its defaults keeps them.
    const auto listed = [this, &name](const std::vector<std::string>& bound) {
        std::vector<std::string> list = adding_ ? bound : std::vector<std::string>{};
        if (!HasName(list, name)) list.push_back(name);
        return list;
    };
    // refused is the name a rule objects to, why the text for the notice. The clash with the other
    // key group is looked up only when no rule has refused.
    const char* refused = nullptr;
    std::string why;
    std::vector<std::string> list;
    switch (r.kind) {
        case ControlRow::GameKey:
            list = listed(vplat::BoundKeys(o, vplat::KeyAction(r.action)));
            refused = vplat::RefusedKeys(vplat::KeyAction(r.action), list);
            if (!refused && HostKeyOf(o, name) >= 0) why = "NO: " + Upper(name) + " IS A HOST KEY";
            if (!refused && why.empty()) o.keys[r.action] = list;
            break;
        case ControlRow::HostKeyRow:
            list = listed(vplat::BoundHostKeys(o, vplat::HostKey(r.action)));
            refused = vplat::RefusedHostKeys(vplat::HostKey(r.action), list);
            // A host key may not take a game key: trying one bound to SHOOT ends the notice with
            // "IS SHOOT".
            if (!refused && GameActionOf(o, name) >= 0)
                why = "NO: " + Upper(name) + " IS " + KeyLabels[GameActionOf(o, name)];
            if (!refused && why.empty()) o.hostKeys[r.action] = list;
            break;
        case ControlRow::PadButton:
            list = listed(vplat::BoundPadButtons(o, vplat::PadAction(r.action)));
            refused = vplat::RefusedPadButtons(vplat::PadAction(r.action), list);
            if (!refused) o.padButtons[r.action] = list;
            break;
        default: return {};
    }
    // The capture ends on a refusal too, so the player has to choose the row again for another
    // try.
    capturing_ = false;
    if (refused) why = "NO: " + Upper(refused);
    if (!why.empty()) {
        notice_ = why;
        return {};
    }
    notice_.clear();
    return {MenuAnswer::Rebound, cursor_};
}

}  // namespace vhost
