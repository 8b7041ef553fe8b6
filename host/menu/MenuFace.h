// The host's face of the game (platform/HostFace.h): the menu over the
// paused picture and the lines on screen, drawn into one overlay that the
// back end lays over the picture.  It turns the window's keys and the pad's
// buttons into the menu's commands, applies what the menu changed at once
// (volumes, window, bindings) and saves it to the settings file at once.
// What the game is to see of it (its own Esc for "back to the title", F5,
// the window's close) goes through the window's queue (Video::PushEvent),
// so that the recorder writes it as it writes the player's keys.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "HostFace.h"
#include "Menu.h"
#include "MenuFont.h"
#include "Overlay.h"

namespace vhost {

class MenuFace final : public vplat::HostFace {
public:
    // `settingsPath`: where the menu's changes are saved ("" for nowhere);
    // `fontSheet`: the game's first sheet as the display holds it (its
    // font), width x height; a sheet that could not be read is all clear,
    // and the menu then shows its panels without writing.
    MenuFace(std::string settingsPath, const uint32_t* fontSheet, int width, int height);

    void Paused(bool leaving) override;
    void Resumed() override;
    Answer Handle(const vplat::Event& ev) override;
    bool AsksBeforeLeaving() const override;
    void EscReported() override { escGoesThrough_ = false; }
    void Refresh(uint32_t nowMs) override;

    const Menu& TheMenu() const { return menu_; }
    void OfferQuit(bool offered) { menu_.OfferQuit(offered); }
    void OfferScreenshot(bool offered) { menu_.OfferScreenshot(offered); }

private:
    Answer Answered(MenuAnswer answer, const vplat::Event& ev);
    Answer Key(const vplat::Event& ev);
    Answer Pad(const vplat::Event& ev);
    void Apply(int optionRow);
    void Save(const std::vector<std::string>& names);
    void ListReplays();
    void Redraw();

    std::string settingsPath_;
    Menu menu_;
    MenuFont font_;
    Overlay overlay_;
    bool escGoesThrough_ = false;  // the next Esc is the menu's own, for the game
    bool shown_ = false;           // the overlay is set on the window
};

// The game's face, made once the game has started (its sheets are loaded)
// and installed as the host's face; taken away again before the game's
// state goes.  It saves to MenuSettingsPath(), set before.
std::string& MenuSettingsPath();
// The replay the player chose to watch on the replays page ("" for none):
// the session then ends as with Quit, and the entry watches it.
std::string& ReplayToWatch();
// Whether the main page offers Quit (the browser's page cannot close its
// tab, and leaves it out); set before StartMenuFace.
bool& MenuOffersQuit();
// Whether the host saves screenshots (the browser's page leaves F12 to the
// browser, and its "how to play" names no screenshot key); set before
// StartMenuFace.
bool& MenuOffersScreenshot();
// Called after the menu wrote the settings file (the page then stores it
// in the browser's storage); none by default.
std::function<void()>& MenuSettingsSaved();
void StartMenuFace();
void StopMenuFace();

}  // namespace vhost
