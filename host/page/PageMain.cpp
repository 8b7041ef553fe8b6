// The page's entry: the player's stored files restored, the settings, the
// player's folder over the page's data package, the session recorded as on
// the desktop, the host's menu and lines on screen as the desktop installs
// them, and the page's back end under the application object, its
// frames driven by the page's animation frames at 50 a second of the page's
// clock.  Frames missed in a busy moment are made up over the next few
// animation frames; after a hidden tab or a longer stall the game goes on
// from where it was, never hurrying to catch up.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Application.h"
#include "SyokikaUnit.h"
#include "HostFace.h"
#include "HostMessages.h"
#include "HostOptions.h"
#include "PageRanking.h"
#include "PageWatch.h"
#include "WebBackend.h"
#include "game/RunGame.h"
#include "menu/MenuFace.h"
#include "options/Settings.h"
#include "os/UserFolder.h"
#include "replay/Session.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "sprsystem_slots.h"
#include "template.h"
#include "template_ranking.h"
#include "template_shared.h"

namespace {

// Where the page's data package puts the game's files, and the folder the
// player's own files live in (kept in the browser's storage).
constexpr const char* GameFolder = "/game";
constexpr const char* PlayerRoot = "/player";
// Where the page puts a replay file the player opened (never stored).
constexpr const char* WatchedReplay = "/tmp/watched.replay";
constexpr double FrameMs = 20.0;
// A page that missed up to this many frames (a busy machine: animation
// frames then come up to 120 ms apart) runs them in the next animation
// frames, a few at a time; one further behind (a hidden tab, whose
// animation frames stop, or a machine that was asleep) starts its schedule
// again from now.
constexpr double FramesBehindLimit = 12.0;
// Steps one animation frame may run: two keep 50 a second on a display
// that refreshes at 30 Hz, the others make up missed frames.
constexpr int StepsPerAnimationFrame = 4;

double due = -1.0;  // the page's time at which the next frame is due
bool ended = false;
bool watching = false;
vplat::Backend machine;  // the page's own back end
int32_t stateBefore = StateTitle;

EM_JS(void, vantorel_watching_over, (), { Module.vantorelPage.watchingOver(); });

// The session's end, as the desktop's: the menu taken away, the recording
// finished, the form destroyed (the ranking saved), the replay written, and
// all stored.
void EndSession() {
    vhost::StopMenuFace();
    replay::EndRecording();
    host::StopGame();
    replay::SaveRecording();
    vplat::web::StoreChangedFiles();
}

// The application's last step; true when the page goes on with a replay
// the player chose on the menu's replays page (which ends the session as
// on the desktop, and is watched as a replay file opened in the page).
bool EndGame() {
    ended = true;
    if (watching) {
        vpage::StopWatching();
        vantorel_watching_over();
        return false;
    }
    const std::string chosen = vhost::ReplayToWatch();
    vhost::ReplayToWatch().clear();
    EndSession();
    if (!chosen.empty()) {
        watching = vpage::StartWatching(chosen.c_str(), machine);
        ended = !watching;
        if (watching) return true;
    }
    vplat::web::ShowNotice("vantorel: the game has ended; reload the page to play again");
    return false;
}

// A game that ends leaves its replay in the player's folder, as on the
// desktop: it is stored once the play is over.
void AfterStep() {
    if (watching) return;
    if (stateBefore == StatePlay && GameState != StatePlay) vplat::web::StoreChangedFiles();
    stateBefore = GameState;
}

EM_BOOL OnAnimationFrame(double now, void*) {
    if (ended) return false;
    if (due < 0 || now - due > FramesBehindLimit * FrameMs) due = std::floor(now);
    for (int i = 0; i < StepsPerAnimationFrame && now >= due; ++i) {
        vplat::web::BeginStep(uint32_t(int64_t(due)));
        if (!vplat::Application.Step()) {
            if (!EndGame()) return false;
            due = std::floor(now);
            break;
        }
        AfterStep();
        due += FrameMs;
    }
    return true;
}

}  // namespace

// Called by the storage once the player's files are in place.
extern "C" EMSCRIPTEN_KEEPALIVE void vantorel_start_game() {
    vplat::HostOptions& options = vplat::Options();
    vplat::LoadSettings(vplat::StandardSettingsPath(), false,
                        {vplat::web::IsWebKeyName, vplat::web::IsWebPadButtonName}, options);
    vplat::EnterPlayerFolder(GameFolder);
    machine = vplat::web::MakeWebBackend();
    vplat::Backend backend = machine;
    replay::StartRecording(backend);
    vplat::SetBackend(backend);
    vpage::UseStorageForRanking(vplat::PlayerFolderPath());
    host::StartGame();
    // The menu's changes go to the settings file read, and into storage at
    // once; a page cannot close its tab, so the menu offers no Quit, and it
    // leaves F12 to the browser, so "how to play" names no screenshot.
    vhost::MenuSettingsPath() = vplat::StandardSettingsPath();
    vhost::MenuOffersQuit() = false;
    vhost::MenuOffersScreenshot() = false;
    vhost::MenuSettingsSaved() = [] { vplat::web::StoreChangedFiles(); };
    vhost::StartMenuFace();
    // A damaged stored file the start-up set aside is kept in storage too.
    vplat::web::StoreStartUpFiles();
    emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
}

// A replay file the player opened in the page: this session ends as the
// desktop's does, and the replay is shown; the page starts afresh after it.
extern "C" EMSCRIPTEN_KEEPALIVE int vantorel_watch_replay() {
    if (ended || watching) return 0;
    EndSession();
    watching = vpage::StartWatching(WatchedReplay, machine);
    if (!watching) {
        ended = true;
        return 0;
    }
    return 1;
}

// The page's readings for its tests: the frame count, the game state, the
// ship's place (its sprite), the pause, the game over's place in the
// ranking, the game's full-screen flag, whether the host's menu is open, the
// host's lines on screen now, and the ranking table's values (100 + index).
extern "C" EMSCRIPTEN_KEEPALIVE int vantorel_probe(int what) {
    switch (what) {
        case 0: return FrameCount;
        case 1: return GameState;
        case 2: return Reg(ShipSlot).X;
        case 3: return Reg(ShipSlot).Y;
        case 4: return vplat::Application.Paused() ? 1 : 0;
        case 5: return RankInPlace;
        case 6: return IsFullScreen ? 1 : 0;
        case 7: {
            const auto* face = static_cast<vhost::MenuFace*>(vplat::CurrentHostFace());
            return face && face->TheMenu().IsOpen() ? 1 : 0;
        }
        case 8: return vplat::Messages().Count();
        default:
            if (what >= 100 && what < 190) return RankingTable[what - 100];
            return 0;
    }
}

int main() {
    // New files would otherwise get mode 0 in the page's file system.
    umask(022);
    // The player's folder and settings, as the desktop finds them.
    setenv("XDG_DATA_HOME", "/player/data", 1);
    setenv("XDG_CONFIG_HOME", "/player/config", 1);
    vplat::web::LoadStoredFiles(PlayerRoot);
    return 0;
}
