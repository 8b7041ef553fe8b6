// The menu and the host's lines drawn into the overlay.  See MenuDraw.h.
#include "MenuDraw.h"

#include <string>

#include "HowToPlay.h"

namespace vhost {

namespace {

// Turns the menu's state and the host's message lines into pixels on the overlay. DrawMenu either
// shows one of two question boxes and stops, or paints the large panel and works down it with one
// running y: title, how-to-play text, rows, with the notice pinned near the bottom. Neither
// drawing function clears the overlay or keeps anything between calls, so the caller clears it
// first, and what is drawn later covers what lies beneath.
constexpr uint32_t PanelColour = 0xE0080818, EdgeColour = 0xFF8080A0, CursorColour = 0xE0383878,
                   StripColour = 0xC0000000;
constexpr int LitShade = 256, DimShade = 150;
constexpr int PanelMargin = 24, RowLeft = 64;
constexpr int Columns = 40;  // 640 / 16
// 22 columns of 16 from x = 240 end at 592, the right edge that the other pages' values are
// aligned to on a 640-wide overlay.
constexpr int BindingLeft = 15 * 16, BindingColumns = 22;

const char* Title(MenuPage page) {
    switch (page) {
        case MenuPage::Main: return "PAUSED";
        case MenuPage::Options: return "OPTIONS";
        case MenuPage::Controls: return "CONTROLS";
        case MenuPage::Replays: return "REPLAYS";
        case MenuPage::HowToPlay: return "HOW TO PLAY";
        case MenuPage::ConfirmLeave:
        case MenuPage::ConfirmWatch: return "";
    }
    return "";
}

void Panel(Overlay& to, int x, int y, int w, int h) {
    to.Fill(x - 2, y - 2, w + 4, h + 4, EdgeColour);
    to.Fill(x, y, w, h, PanelColour);
}

// At most `width` characters; a longer text keeps its end (a file's name).
std::string Fitted(const std::string& text, int width, bool keepEnd = false) {
    if (int(text.size()) <= width) return text;
    // The two dots count towards the width: at 36, a path of 50 characters becomes ".." and its
    // last 34, so keepEnd needs a width of at least 2.
    return keepEnd ? ".." + text.substr(text.size() - (width - 2)) : text.substr(0, width);
}

// A question in a small panel of its own, with the keys that answer it.
void Question(const MenuFont& font, Overlay& to, const char* question, const char* keys) {
    const int w = 30 * GlyphSize, h = 88, x = (to.Width() - w) / 2, y = (to.Height() - h) / 2;
    Panel(to, x, y, w, h);
    font.WriteCentred(to, to.Width() / 2, y + 20, question);
    font.WriteCentred(to, to.Width() / 2, y + 52, keys, DimShade);
}

}  // namespace

void DrawMenu(const Menu& menu, const MenuFont& font, Overlay& to) {
    if (!menu.IsOpen()) return;
    if (menu.Page() == MenuPage::ConfirmLeave) {
        Question(font, to, "BACK TO THE TITLE?", "ESC: YES  OTHER KEYS: NO");
        return;
    }
    if (menu.Page() == MenuPage::ConfirmWatch) {
        Question(font, to, "END THIS GAME AND WATCH?", "RETURN: WATCH  ESC: BACK");
        return;
    }
    const int w = to.Width() - 2 * PanelMargin, h = to.Height() - 2 * PanelMargin;
    Panel(to, PanelMargin, PanelMargin, w, h);
    const int cx = to.Width() / 2;
    font.WriteCentred(to, cx, 40, Title(menu.Page()));
    int y = 80;
    if (menu.Page() == MenuPage::HowToPlay) {
        for (const std::string& line : menu.HowToPlay()) {
            font.Write(to, RowLeft - 16, y, Fitted(line, HowToPlayColumns).c_str(), DimShade + 60);
            y += 20;
        }
        y += 12;
    }
    const bool dense = menu.Page() == MenuPage::Controls;
    const int step = dense ? 18 : 24;
    const bool centred = menu.Page() == MenuPage::Main || menu.Page() == MenuPage::HowToPlay;
    for (int row = 0; row < menu.RowCount(); ++row, y += step) {
        const bool lit = row == menu.Cursor();
        // The bar goes down before the text, since Fill overwrites what is there.
        if (lit) to.Fill(PanelMargin + 16, y - 2, w - 32, 20, CursorColour);
        const int shade = lit ? LitShade : DimShade;
        const std::string label = menu.Label(row), value = menu.Value(row);
        if (centred) {
            font.WriteCentred(to, cx, y, label.c_str(), shade);
            continue;
        }
        // With no value beside it a label may take 34 columns, from x = 48 to 592.
        const int labelColumns = value.empty() ? Columns - 6 : 20;
        font.Write(to, RowLeft - 16, y, Fitted(label, labelColumns).c_str(), shade);
        if (value.empty()) continue;
        if (dense) {  // a binding's list starts in a column of its own, cut where it must be
            std::string shown = value;
            // A list of 30 characters keeps 21 and a plus sign, 22 in all, to show that it goes
            // on.
            if (int(shown.size()) > BindingColumns) shown = shown.substr(0, BindingColumns - 1) + "+";
            font.Write(to, BindingLeft, y, shown.c_str(), shade);
        } else {
            font.Write(to, to.Width() - RowLeft + 16 - MenuFont::Width(value.c_str()), y, value.c_str(), shade);
        }
    }
    std::string notice = menu.Notice();
    // The menu's own notice comes first; otherwise the page shows the file under the cursor. The
    // last row stands for no replay, so the cursor is checked against RowCount() - 1 before
    // Replays() is indexed.
    if (notice.empty() && menu.Page() == MenuPage::Replays)
        notice = menu.Cursor() < menu.RowCount() - 1 ? menu.Replays()[menu.Cursor()].path : menu.Replays().empty() ? "NO REPLAYS SAVED YET" : "";
    if (!notice.empty())
        font.WriteCentred(to, cx, to.Height() - PanelMargin - 26, Fitted(notice, Columns - 4, true).c_str(), LitShade);
}

void DrawMessages(const vplat::HostMessages& messages, const MenuFont& font, Overlay& to) {
    const int count = messages.Count();
    // The block grows upwards: three lines start at 412, 432 and 452 on a height of 480, and their
    // 20-pixel strips meet without a gap.
    int y = to.Height() - 8 - count * 20;
    for (int i = 0; i < count; ++i, y += 20) {
        to.Fill(0, y - 2, to.Width(), 20, StripColour);
        font.WriteCentred(to, to.Width() / 2, y, messages.Line(i));
    }
}

}  // namespace vhost
