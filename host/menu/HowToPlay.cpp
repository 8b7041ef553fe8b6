// The "how to play" page's text.  See HowToPlay.h.
#include "HowToPlay.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "Bindings.h"
#include "Menu.h"

namespace vhost {

namespace {

using vplat::HostOptions;
using Names = std::vector<std::string>;

// The four game buttons have a key list and a pad list each, in the same
// order in both tables.
static_assert(vplat::ActButton3 - vplat::ActShoot == vplat::PadButton3 - vplat::PadShoot);

// The pad moves with its stick and d-pad, which are not bound: "PAD".
constexpr const char* PadMove = "PAD";
// Alt+Enter is the window's full screen on every back end, beside its keys.
constexpr const char* AltEnter = "ALT+ENTER";

// Read by nothing in the game, so not worth a line.
constexpr vplat::KeyAction UnreadButton = vplat::ActButton3;

const char* const Rules[] = {
    "SHOOT ALSO CHOOSES IN MENUS.",
    "",
    "SHOOT ENEMIES, COLLECT THEIR ITEMS",
    "AT 1000 VANTOR, HYPER MODE: GRAZE",
    "BULLETS FOR SCORE. A FULL GAUGE",
    "GIVES A BARRIER. ONLY THE DOT IN",
    "YOUR SHIP'S MIDDLE CAN BE HIT.",
};

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool IsExactly(const Names& keys, std::initializer_list<const char*> names) {
    if (keys.size() != names.size()) return false;
    auto name = names.begin();
    for (const std::string& key : keys)
        if (!Same(key, *name++)) return false;
    return true;
}

// A game key's names for the page: Esc has a line of its own (it goes to
// the title before it could bomb), so it is left out of a list that has
// other keys.
Names ShownKeys(const Names& bound) {
    Names shown;
    for (const std::string& key : bound)
        if (!Same(key, "Escape") || bound.size() == 1) shown.push_back(Upper(key));
    return shown;
}

Names ShownButtons(const Names& bound) {
    Names shown;
    for (const std::string& button : bound) shown.push_back("PAD " + Upper(button));
    return shown;
}

std::string Joined(const std::string& label, const Names& keys, size_t keyCount, const Names& buttons,
                   size_t buttonCount) {
    std::string line = label + ":";
    const char* comma = " ";
    for (size_t i = 0; i < keyCount; ++i, comma = ", ") line += comma + keys[i];
    for (size_t i = 0; i < buttonCount; ++i, comma = ", ") line += comma + buttons[i];
    return line;
}

// "LABEL: KEY, KEY, PAD BUTTON": the first key and the first button always,
// then as many of the further keys and then buttons, in their order, as
// the line has room for, each whole (a cut name reads as another key).
std::string KeyLine(const std::string& label, const Names& keys, const Names& buttons) {
    const auto fits = [&](size_t k, size_t b) {
        return int(Joined(label, keys, k, buttons, b).size()) <= HowToPlayColumns;
    };
    size_t k = std::min<size_t>(1, keys.size()), b = std::min<size_t>(1, buttons.size());
    if (!fits(k, b)) b = 0;
    while (k < keys.size() && fits(k + 1, b)) ++k;
    while (b < buttons.size() && fits(k, b + 1)) ++b;
    return Joined(label, keys, k, buttons, b).substr(0, HowToPlayColumns);
}

// The four directions' keys as sets that move every way: the n-th key of
// each direction together, "ARROWS" and "KEYPAD" by name, others as
// "W/S/A/D" (up, down, left, right); the keypad's diagonals add no set.
Names MoveKeys(const HostOptions& o) {
    const Names* lists[4];
    size_t sets = SIZE_MAX;
    for (int d = 0; d < 4; ++d) {
        lists[d] = &vplat::BoundKeys(o, vplat::KeyAction(vplat::ActUp + d));
        sets = std::min(sets, lists[d]->size());
    }
    Names shown;
    const auto add = [&shown](const std::string& name) {
        for (const std::string& s : shown)
            if (s == name) return;
        shown.push_back(name);
    };
    for (size_t n = 0; n < sets; ++n) {
        const Names set = {(*lists[0])[n], (*lists[1])[n], (*lists[2])[n], (*lists[3])[n]};
        bool keypad = true;
        for (const std::string& key : set) keypad = keypad && strncasecmp(key.c_str(), "Keypad ", 7) == 0;
        if (IsExactly(set, {"Up", "Down", "Left", "Right"})) add("ARROWS");
        else if (keypad) add("KEYPAD");
        else add(Upper(set[0] + "/" + set[1] + "/" + set[2] + "/" + set[3]));
    }
    return shown;
}

}  // namespace

std::vector<std::string> HowToPlayLines(const HostOptions& o, HostOffers offers) {
    std::vector<std::string> lines;
    lines.push_back(KeyLine("MOVE", MoveKeys(o), {PadMove}));
    for (int a = vplat::ActShoot; a < vplat::KeyActionCount; ++a) {
        if (a == UnreadButton) continue;
        const auto pad = vplat::PadAction(vplat::PadShoot + (a - vplat::ActShoot));
        lines.push_back(KeyLine(KeyActionLabel(vplat::KeyAction(a)), ShownKeys(vplat::BoundKeys(o, vplat::KeyAction(a))),
                                ShownButtons(vplat::BoundPadButtons(o, pad))));
    }
    for (int k = 0; k < vplat::HostKeyCount; ++k) {
        const auto key = vplat::HostKey(k);
        if (key == vplat::HostScreenshot && !offers.screenshot) continue;
        Names keys = ShownKeys(vplat::BoundHostKeys(o, key)), buttons;
        if (key == vplat::HostFullScreen) keys.push_back(AltEnter);
        if (key == vplat::HostPause) buttons = ShownButtons(vplat::BoundPadButtons(o, vplat::PadPause));
        lines.push_back(KeyLine(HostKeyLabel(key), keys, buttons));
    }
    // Esc is the game's own key; the pad's Back stands for it.
    lines.push_back(KeyLine(MainRowLabel(MainToTitle), {"ESC"}, ShownButtons(vplat::BoundPadButtons(o, vplat::PadBack))));
    // On the title the game's Esc ends it: the program, or a page's game
    // (the page then asks to be loaded again).
    lines.push_back(offers.quit ? KeyLine(MainRowLabel(MainQuit), {"ESC ON THE TITLE"}, {})
                                : std::string("ESC ON THE TITLE ENDS THE GAME"));
    lines.push_back("");
    lines.insert(lines.end(), std::begin(Rules), std::end(Rules));
    return lines;
}

}  // namespace vhost
