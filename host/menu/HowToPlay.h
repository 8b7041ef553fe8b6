// The "how to play" page's text: a line for each thing the player can do,
// naming the keys and pad buttons bound to it now (so a key rebound in the
// controls page or the settings file shows there at once), only the keys
// the back end offers, then the game's rules.
#pragma once

#include <string>
#include <vector>

#include "HostOptions.h"

namespace vhost {

// The characters a line of the page holds inside the menu's panel.
inline constexpr int HowToPlayColumns = 34;

// What the back end offers beside the game: a Quit (a browser's page cannot
// close its tab) and screenshots (a page leaves F12 to the browser).
struct HostOffers {
    bool quit = true;
    bool screenshot = true;
};

// The page's lines, none wider than HowToPlayColumns and all in the game's
// font (upper case ASCII); "" is a gap.
std::vector<std::string> HowToPlayLines(const vplat::HostOptions& options, HostOffers offers);

}  // namespace vhost
