// Watching a replay in the page, as the desktop's `vantorel --replay` shows
// one in its window: the replay's own input and ranking tables in place of
// the player's, the page's picture, sound and music.  Esc ends the watching
// (paused, it resumes); P and the page's focus pause it as in a game; no
// other key of the viewer reaches the game.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "PageWatch.h"

#include "Application.h"
#include "WebBackend.h"
#include "game/RunGame.h"
#include "replay/ReplayRun.h"
#include "script/ScriptPlayer.h"

namespace vpage {

using namespace vplat;
using vplat::web::ShowNotice;

namespace {

struct Watching {
    Backend machine;
    std::unique_ptr<ScriptPlayer> script;
    std::string playFolder, returnTo;
};
Watching watch;

class WatchInput final : public Input {
public:
    void BeginPoll() override {
        watch.machine.input->BeginPoll();
        watch.script->BeginPoll();
    }
    bool ReadKeyboard(bool* down) override { return watch.script->ReadKeyboard(down); }
    bool JoystickPresent() override { return watch.script->JoystickPresent(); }
    bool ReadJoystick(JoystickState& st) override { return watch.script->ReadJoystick(st); }
    bool TakePauseRequest() override { return watch.machine.input->TakePauseRequest(); }
};

class WatchVideo final : public Video {
public:
    bool Open(const char* caption, int w, int h, char* why, size_t len) override {
        return watch.machine.video->Open(caption, w, h, why, len);
    }
    void Close() override { watch.machine.video->Close(); }
    void Present(const uint32_t* pixels, int w, int h, const RowStamps& rows) override {
        watch.machine.video->Present(pixels, w, h, rows);
    }
    // The replay's F5 does not change the viewer's page.
    void SetFullScreen(bool) override {}
    void SetClientSize(int, int) override {}
    void HideCursor() override {}
    // The viewer's events first (Esc ends the watching), then the replay's.
    bool PollEvent(Event& ev) override {
        while (watch.machine.video->PollEvent(ev))
            if (ViewerEvent(ev)) return true;
        return watch.script->PollEvent(ev);
    }
    void ShowPaused() override { watch.machine.video->ShowPaused(); }
    const uint32_t* LastPicture(int& w, int& h) override { return watch.machine.video->LastPicture(w, h); }

private:
    static bool ViewerEvent(Event& ev) {
        if (ev.type != Event::KeyDown) return true;
        if (ev.vk != VK_ESCAPE) return false;
        if (!Application.Paused()) ev = Event{Event::Quit, 0};
        return true;
    }
};

WatchInput watchInput;
WatchVideo watchVideo;

}  // namespace

bool StartWatching(const char* path, const Backend& machine) {
    replay::ReplayRun run;
    std::string why;
    if (replay::PrepareReplay(path, 0, "", run, why) != replay::ReplayProblem::None) {
        ShowNotice(("vantorel: " + why).c_str());
        return false;
    }
    char here[4096];
    watch.returnTo = getcwd(here, sizeof here) ? here : "";
    if (chdir(run.playFolder.c_str()) != 0) {
        ShowNotice("vantorel: cannot make a folder to watch the replay in");
        replay::RemovePlayFolder(run.playFolder);
        return false;
    }
    watch.machine = machine;
    watch.script = std::make_unique<ScriptPlayer>(run.script);
    watch.playFolder = run.playFolder;
    Backend b = machine;
    b.input = &watchInput;
    b.video = &watchVideo;
    SetBackend(b);
    // The menu's replays page ended the session in the pause: the replay runs.
    Application.EndPause();
    host::StartGame();
    return true;
}

void StopWatching() {
    host::StopGame();
    SetBackend(watch.machine);
    if (!watch.returnTo.empty() && chdir(watch.returnTo.c_str()) != 0) watch.returnTo.clear();
    replay::RemovePlayFolder(watch.playFolder);
    watch.script.reset();
}

}  // namespace vpage
