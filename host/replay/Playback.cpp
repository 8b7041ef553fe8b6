// Watching a replay in the window: a back end of the watching's own over the
// machine's, with the replay's keys and the viewer's clock.  See Playback.h.
#include "Playback.h"

#include <cstdio>
#include <cstdlib>

#include "Application.h"
#include "Printable.h"
#include "ReplayRun.h"
#include "ReplayStore.h"
#include "game/RunGame.h"
#include "os/Folders.h"
#include "script/ScriptPlayer.h"
#include "template.h"

namespace replay {

namespace {

constexpr int FastForward = 4;

// Everything the watching needs between the parts of the back end.
struct Watch {
    vplat::Backend machine;               // the real window, sound, music, clock
    vplat::ScriptPlayer* script = nullptr;  // the replay's input
    int64_t firstShown = 0;
    bool fast = false;
    bool skipped = false;     // the last picture was left out to keep up while fast
    bool fullScreen = false;  // the viewer's own choice, not the replay's
    WatchSign* sign = nullptr;
    bool* endedByViewer = nullptr;  // Esc or the window's close ended it

    // Frames before the first shown one are neither drawn nor heard.
    bool Unseen() const { return FrameCount + 1 < firstShown; }
    // Frames that pass at once, not in their 20 ms (never while paused).
    bool Hurried() const { return !vplat::Application.Paused() && (Unseen() || skipped); }
    // What the viewer's event means; false when it is used up here.
    bool ViewerEvent(vplat::Event& ev);
};
Watch watch;

// The host's pause, picture and screenshot events go on to the application
// as in a game; Esc ends the watching (or, paused, resumes); the window
// keys change the viewer's window only.  No key of the viewer reaches the
// game.
bool Watch::ViewerEvent(vplat::Event& ev) {
    if (ev.type == vplat::Event::Quit && endedByViewer) *endedByViewer = true;
    if (ev.type != vplat::Event::KeyDown) return true;
    if (ev.vk == vplat::VK_ESCAPE) {
        if (vplat::Application.Paused()) return true;
        ev = vplat::Event{vplat::Event::Quit, 0};
        if (endedByViewer) *endedByViewer = true;
        return true;
    }
    if (ev.vk == vplat::VK_F5) {
        fullScreen = !fullScreen;
        machine.video->SetFullScreen(fullScreen);
    }
    return false;
}

// Game time.  A frame that is shown takes its real 20 ms, slept as in a
// game.  A hurried frame passes at once: its clock moves a millisecond a
// reading.  Before the first shown frame the real time is dropped; while
// fast it counts towards the next shown frame, so that four frames take
// 20 ms however long the shown one waited for the screen.
class WatchClock final : public vplat::Clock {
public:
    uint32_t Milliseconds() override { return static_cast<uint32_t>(Advance() / 1000); }
    bool Microseconds(uint64_t& us) override {
        us = Advance();
        return sleepable_ && !watch.Hurried();
    }
    void SleepUntil(uint64_t us) override {
        if (us > now_) watch.machine.clock->SleepUntil(real_ + (us - now_));
    }

private:
    uint64_t Advance() {
        const uint64_t real = RealNow();
        if (!started_) {
            started_ = true;
            real_ = real;
        }
        if (watch.Hurried()) {
            if (watch.Unseen()) real_ = real;
            now_ += 1000;
        } else {
            now_ += real - real_;
            real_ = real;
        }
        return now_;
    }
    // The machine's clock in microseconds, from its millisecond reading
    // when it has no finer one.
    uint64_t RealNow() {
        uint64_t us = 0;
        sleepable_ = watch.machine.clock->Microseconds(us);
        if (sleepable_) return us;
        const uint32_t ms = watch.machine.clock->Milliseconds();
        realMs_ += static_cast<uint32_t>(ms - lastMs_);
        lastMs_ = ms;
        return realMs_ * 1000;
    }

    uint64_t now_ = 0;   // game time
    uint64_t real_ = 0;  // the machine's time when game time last followed it
    uint64_t realMs_ = 0;
    uint32_t lastMs_ = 0;
    bool started_ = false, sleepable_ = false;
};

// The replay's keys, and a look at the viewer's right arrow.
class WatchInput final : public vplat::Input {
public:
    void BeginPoll() override {
        watch.machine.input->BeginPoll();
        bool down[vplat::KeyCount] = {};
        watch.fast = watch.machine.input->ReadKeyboard(down) && down[vplat::KeyRight];
        watch.script->BeginPoll();
    }
    bool ReadKeyboard(bool* down) override { return watch.script->ReadKeyboard(down); }
    bool JoystickPresent() override { return watch.script->JoystickPresent(); }
    bool ReadJoystick(vplat::JoystickState& st) override { return watch.script->ReadJoystick(st); }
    bool TakePauseRequest() override { return watch.machine.input->TakePauseRequest(); }
};

// The real window, fed with the replay's key-downs; the replay's F5 does
// not change the viewer's window.
class WatchVideo final : public vplat::Video {
public:
    bool Open(const char* caption, int w, int h, char* why, size_t len) override {
        return watch.machine.video->Open(caption, w, h, why, len);
    }
    void Close() override { watch.machine.video->Close(); }
    // While fast only the last picture of four is shown: each one shown
    // waits for the screen's refresh, and four such waits would not fit in
    // the 20 ms the four frames have.
    // The pictures not shown leave their rows' stamps newer than the ones
    // the window last saw, so it still looks at every row they changed.
    void Present(const uint32_t* pixels, int w, int h, const vplat::RowStamps& rows) override {
        watch.skipped = watch.fast && FrameCount % FastForward != FastForward - 1;
        if (watch.Unseen() || watch.skipped) return;
        if (watch.sign) watch.sign->Shown(watch.fast ? FastForward : 1, FrameCount);
        watch.machine.video->Present(pixels, w, h, rows);
    }
    void SetFullScreen(bool) override {}
    void SetClientSize(int, int) override {}
    void HideCursor() override { watch.machine.video->HideCursor(); }
    // The viewer's events first, then the replay's key-downs and close.
    bool PollEvent(vplat::Event& ev) override {
        while (watch.machine.video->PollEvent(ev))
            if (watch.ViewerEvent(ev)) return true;
        return watch.script->PollEvent(ev);
    }
    bool WaitEvent(vplat::Event& ev, int timeoutMs) override {
        return watch.machine.video->WaitEvent(ev, timeoutMs) && watch.ViewerEvent(ev);
    }
    void ShowPaused() override { watch.machine.video->ShowPaused(); }
    const uint32_t* LastPicture(int& w, int& h) override { return watch.machine.video->LastPicture(w, h); }
};

// Sound only for the frames that are shown.
class WatchAudio final : public vplat::Audio {
public:
    bool DevicePresent() override { return watch.machine.audio->DevicePresent(); }
    int LoadWave(const char* path) override { return watch.machine.audio->LoadWave(path); }
    void FreeWave(int handle) override { watch.machine.audio->FreeWave(handle); }
    void Stop(int channel) override {
        if (!watch.Unseen()) watch.machine.audio->Stop(channel);
    }
    void PlayFromStart(int channel, int handle) override {
        if (!watch.Unseen()) watch.machine.audio->PlayFromStart(channel, handle);
    }
    void SetPaused(bool paused) override { watch.machine.audio->SetPaused(paused); }
};

}  // namespace

bool ResolveReplay(const std::string& fileOrNumber, std::string& path) {
    std::string why;
    if (!FindReplay(fileOrNumber, ReplayFolder(), path, why)) {
        std::fprintf(stderr, "vantorel: %s\n", why.c_str());
        return false;
    }
    if (std::string ignored; !vplat::RealPath(path, path, ignored)) {
        std::fprintf(stderr, "vantorel: %s: no such replay\n", Printable(path, 4096).c_str());
        return false;
    }
    return true;
}

int WatchReplay(const std::string& path, int game, vplat::Backend& machine, WatchSign* sign) {
    ReplayRun run;
    std::string why;
    const ReplayProblem problem = PrepareReplay(path, game, "", run, why);
    if (problem != ReplayProblem::None) {
        std::fprintf(stderr, "vantorel: %s\n", why.c_str());
        return problem == ReplayProblem::Unreadable ? 2 : 1;
    }
    if (std::string ignored; !vplat::EnterFolder(run.playFolder, ignored)) {
        std::fprintf(stderr, "vantorel: cannot enter %s\n", run.playFolder.c_str());
        RemovePlayFolder(run.playFolder);
        return 1;
    }
    vplat::ScriptPlayer script(run.script);
    watch.machine = machine;
    watch.script = &script;
    watch.firstShown = run.firstShown;
    watch.sign = sign;
    WatchClock clock;
    WatchInput input;
    WatchVideo video;
    WatchAudio audio;
    vplat::Backend b = machine;
    b.clock = &clock;
    b.input = &input;
    b.video = &video;
    b.audio = &audio;
    vplat::SetBackend(b);

    // Esc (or the window's close) ends at once; the replay's own end is held.
    // The hold comes before the game's shutdown, which closes the window.
    bool endedByViewer = false;
    watch.endedByViewer = &endedByViewer;
    host::GameHooks hooks;
    hooks.ended = [] {
        if (watch.sign && !*watch.endedByViewer) watch.sign->Ended();
    };
    host::RunGame(hooks);
    vplat::SetBackend(machine);
    watch.sign = nullptr;
    watch.endedByViewer = nullptr;
    RemovePlayFolder(run.playFolder);
    return 0;
}

}  // namespace replay
