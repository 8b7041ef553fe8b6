// The page's entry: the game's data from the page's package, the page's
// back end under the application object, and the frames driven by the
// page's animation frames at 50 a second of the page's clock.  A frame that
// came late is not made up: after a hidden tab or a busy moment the game
// goes on from where it was, as the desktop's pacing does.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "Application.h"
#include "WebBackend.h"
#include "template.h"

namespace {

// Where the page's data package puts the game's files.
constexpr const char* GameFolder = "/game";
constexpr double FrameMs = 20.0;
// More than this many frames behind, the schedule starts again from now.
constexpr double FramesBehindLimit = 2.0;
// Steps one animation frame may run: two keep 50 a second on a display
// that refreshes at 30 Hz.
constexpr int StepsPerAnimationFrame = 2;

double due = -1.0;  // the page's time at which the next frame is due
bool ended = false;

void EndGame() {
    ended = true;
    vplat::Application.DestroyMainForm();
    vplat::web::ShowNotice("vantorel: the game has ended; reload the page to play again");
}

EM_BOOL OnAnimationFrame(double now, void*) {
    if (ended) return false;
    if (due < 0 || now - due > FramesBehindLimit * FrameMs) due = std::floor(now);
    for (int i = 0; i < StepsPerAnimationFrame && now >= due; ++i) {
        vplat::web::BeginStep(uint32_t(int64_t(due)));
        if (!vplat::Application.Step()) {
            EndGame();
            return false;
        }
        due += FrameMs;
    }
    return true;
}

}  // namespace

int main() {
    // New files would otherwise get mode 0 in the page's file system.
    umask(022);
    if (chdir(GameFolder) != 0) {
        vplat::web::ShowNotice("vantorel: the game's data did not arrive; reload the page");
        return 1;
    }
    vplat::SetBackend(vplat::web::MakeWebBackend());
    vplat::Application.Initialize();
    vplat::Application.Title = "vantorel";
    vplat::Application.CreateForm(Form1);
    emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
    return 0;
}
