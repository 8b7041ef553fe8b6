// The viewer's marks over a replay.  See ReplaySign.h.
#include "ReplaySign.h"

#include <cstdio>
#include <cstring>

#include "DDDD.h"
#include "template_shared.h"

namespace vhost {

namespace {

// Draws a status strip over a running replay and, when it is over, a closing box that waits for
// the player. Shown follows the game's state to count games and redraws only when the text has
// changed. Ended reuses the text that Shown last stored in shown_, then blocks until an event
// releases it and takes the overlay away.
constexpr uint32_t StripColour = 0xB0000000, PanelColour = 0xE0080818, EdgeColour = 0xFF8080A0;
constexpr int FramesPerSecond = 50;
constexpr int HeldRedrawMs = 100;

}  // namespace

void ReplaySign::Line(int speed, int64_t frame, int game, char* out, int size) {
    const int64_t seconds = frame / FramesPerSecond;
    // Frame 12250 at speed 1 in game 2 gives "REPLAY x1 4:05 GAME 2"; any speed above 1 is written
    // x4.
    int n = std::snprintf(out, size, "REPLAY %s %lld:%02lld", speed > 1 ? "x4" : "x1",
                          static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    // snprintf returns the length it wanted, so n < size also means that the first part was not
    // cut short.
    if (game > 0 && n > 0 && n < size) std::snprintf(out + n, size - n, " GAME %d", game);
}

void ReplaySign::Shown(int speed, int64_t frame) {
    // The game's font is there once the game has loaded its sheets.
    if (!font_.Loaded() && Sheets[0]) font_.Take(Sheets[0]->Pixels(), Sheets[0]->Width(), Sheets[0]->Height());
    // A game is counted on entering weapon select, not on each frame spent there.
    if (GameState == StateWeaponSelect && previousState_ != StateWeaponSelect) ++game_;
    previousState_ = GameState;
    char line[sizeof shown_];
    Line(speed, frame, game_, line, sizeof line);
    if (std::strcmp(line, shown_) == 0) return;  // once a second, or at a change of speed or game
    std::memcpy(shown_, line, sizeof shown_);
    Draw(line, false);
}

void ReplaySign::Draw(const char* line, bool ended) {
    overlay_.Clear();
    overlay_.Fill(0, 0, MenuFont::Width(line) + 16, 24, StripColour);
    font_.Write(overlay_, 8, 4, line);
    if (ended) {
        const int w = 24 * GlyphSize, h = 88, x = (640 - w) / 2, y = (480 - h) / 2;
        overlay_.Fill(x - 2, y - 2, w + 4, h + 4, EdgeColour);
        overlay_.Fill(x, y, w, h, PanelColour);
        font_.WriteCentred(overlay_, 320, y + 20, "END OF REPLAY");
        font_.WriteCentred(overlay_, 320, y + 52, "PRESS A KEY", 150);
    }
    window_->SetOverlay(overlay_.Pixels(), overlay_.Width(), overlay_.Height());
}

void ReplaySign::Ended() {
    Draw(shown_, true);
    for (;;) {
        window_->ShowPaused();  // the last picture, dimmed, under the sign
        vplat::Event ev;
        if (!window_->WaitEvent(ev, HeldRedrawMs)) continue;
        // Quit ends the wait too, so closing the window is not held up by the sign.
        if (ev.type == vplat::Event::KeyDown || ev.type == vplat::Event::PadButton ||
            ev.type == vplat::Event::Pause || ev.type == vplat::Event::Quit)
            break;
    }
    window_->SetOverlay(nullptr, 0, 0);
}

}  // namespace vhost
