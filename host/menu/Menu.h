// The host's menu, as a model without any drawing or device: its pages,
// their rows, the cursor, the confirmations and the binding of keys by
// pressing them.  It opens from the host's pause and changes only the
// host's options (HostOptions); the host's face (HostFace) applies what it
// answers, and MenuDraw shows it.  The game never sees any of it.
#pragma once

#include <string>
#include <vector>

#include "HostOptions.h"

namespace vhost {

// ConfirmLeave asks before Esc throws a game away, ConfirmWatch before a
// replay chosen on the replays page does.
enum class MenuPage { Main, Options, Controls, Replays, HowToPlay, ConfirmLeave, ConfirmWatch };

// What the player did, already turned from keys and buttons (HostFace).
enum class MenuCommand { Up, Down, Left, Right, Choose, Back };

// What the host is to do after a command.
struct MenuAnswer {
    enum Kind {
        Nothing,      // the menu changed (or not) by itself
        Resume,       // close the menu; the game goes on
        BackToTitle,  // close the menu and hand the game its own Esc
        Quit,         // end the program as closing the window does
        Changed,      // an option changed: apply it and save the settings
        Rebound,      // a binding changed: use it and save the settings
        Watch,        // watch replay number `value` of the list
    } kind = Nothing;
    int value = 0;  // Changed: the OptionRow; Watch: the replay's index
};

// The rows of the main page, in their order there.
enum MainRow : int { MainResume, MainOptions, MainControls, MainReplays, MainHowToPlay, MainToTitle, MainQuit,
                     MainRowCount };

// The rows of the options page, in their order there.
enum OptionRow : int {
    RowMusicVolume, RowEffectsVolume, RowMute, RowFullScreen, RowWindowScale, RowScaling,
    RowPauseOnFocusLoss, RowConfirmLeave, RowOptionsBack, OptionRowCount
};

// Whether leaving now is asked first: a game is under way (in play or in
// the weapon select) and the player keeps confirm-leaving on.  The first Esc
// of a game asks by it, and so does a replay chosen to be watched.
inline bool LeavingAsks(const vplat::HostOptions& options, bool gameUnderWay) {
    return gameUnderWay && options.confirmLeave;
}

// One stored replay as the replays page lists it.
struct ReplayRow {
    std::string line;    // "2026-12-18 19:40 S1 ROTATE 12345 #3 4:05 OK"
    std::string path;    // where the file is
};

class Menu {
public:
    explicit Menu(vplat::HostOptions& options) : options_(options) {}

    void Open(MenuPage page);
    bool IsOpen() const { return open_; }
    void Close() { open_ = false; capturing_ = false; }

    MenuAnswer Command(MenuCommand command);
    // While capturing, the next key (SDL scancode name) or pad button
    // (game-controller name) pressed is bound to the row's action.
    bool Capturing() const { return capturing_; }
    bool CapturingPad() const;
    MenuAnswer Bind(const std::string& name);

    MenuPage Page() const { return page_; }
    int Cursor() const { return cursor_; }
    int RowCount() const;
    // The row's label and its value ("" when it has none).
    std::string Label(int row) const;
    std::string Value(int row) const;
    // A line under the rows: why a binding was refused, what to press now.
    const std::string& Notice() const { return notice_; }

    // Whether the main page offers Quit: a page cannot close its own tab,
    // so the browser's host leaves it out (the player closes the tab).
    void OfferQuit(bool offered) { offerQuit_ = offered; }
    // Whether the host saves screenshots: the browser leaves its key to the
    // browser, so its "how to play" names none.
    void OfferScreenshot(bool offered) { offerScreenshot_ = offered; }
    // Whether a game is under way as the menu opens (the face knows): a
    // replay chosen then is asked about before the game is thrown away.
    void GameUnderWay(bool underWay) { gameUnderWay_ = underWay; }

    void SetReplays(std::vector<ReplayRow> replays) { replays_ = std::move(replays); }
    const std::vector<ReplayRow>& Replays() const { return replays_; }
    // The lines of the "how to play" page: the keys as bound now, then the
    // game's rules (HowToPlay.h).
    std::vector<std::string> HowToPlay() const;

private:
    MenuAnswer Choose();
    MenuAnswer Step(int direction);
    MenuAnswer AnswerWatch(MenuCommand command);
    void Go(MenuPage page);

    vplat::HostOptions& options_;
    MenuPage page_ = MenuPage::Main;
    int cursor_ = 0;
    int mainCursor_ = 0;
    bool open_ = false;
    bool capturing_ = false, adding_ = false;
    bool offerQuit_ = true, offerScreenshot_ = true;
    bool gameUnderWay_ = false;
    std::string notice_;
    std::vector<ReplayRow> replays_;
};

// The controls page's rows: the game's keys, the host's keys, the pad, then
// "reset to defaults" and "back".
struct ControlRow {
    enum Kind { GameKey, HostKeyRow, PadButton, Reset, Back } kind;
    int action;
};
int ControlRowCount();
ControlRow ControlRowAt(int row);

// The names the pages give the main page's rows and the bindings' actions
// (the controls page's labels), which "how to play" uses too.
const char* MainRowLabel(MainRow row);
const char* KeyActionLabel(vplat::KeyAction action);
const char* HostKeyLabel(vplat::HostKey key);

}  // namespace vhost
