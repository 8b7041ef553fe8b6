// The viewer's marks over a replay (replay/Playback.h): a "REPLAY" sign in
// the top corner with the speed, the time watched and the game, and at the
// replay's end its last picture held, dimmed, with "end of replay" until a
// key.  Drawn in the game's font into the window's overlay, so the
// replay's own pictures stay as the game drew them.
#pragma once

#include <cstdint>

#include "Backend.h"
#include "MenuFont.h"
#include "Overlay.h"
#include "replay/Playback.h"

namespace vhost {

class ReplaySign final : public replay::WatchSign {
public:
    // `window`: the real back end's video, which shows the overlay.
    explicit ReplaySign(vplat::Video* window) : window_(window), overlay_(640, 480) {}

    void Shown(int speed, int64_t frame) override;
    void Ended() override;

    // The sign's line for a speed, a frame and a game (0: none yet).
    static void Line(int speed, int64_t frame, int game, char* out, int size);

private:
    void Draw(const char* line, bool ended);

    vplat::Video* window_;
    Overlay overlay_;
    MenuFont font_;
    int game_ = 0;
    int32_t previousState_ = -1;
    char shown_[48] = "";
};

}  // namespace vhost
