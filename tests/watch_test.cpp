// Watching a replay on a machine whose clock, window and keys are the
// test's: each shown frame keeps its 20 ms; with the right arrow held four
// frames pass every 20 ms and only the last of them is shown, even when a
// picture takes most of a frame to reach the screen; the host's pause
// holds the game; F5 changes the viewer's window, the replay's F5 does not;
// the viewer's Esc ends the watching.  The game runs in a
// child process, as the watching changes folder and starts the whole game.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Backend.h"
#include "replay/Playback.h"
#include "game_fixture.h"
#include "launch_state.h"

namespace {

// Polls of the replay at which the viewer acts.
constexpr int64_t PauseAtPoll = 100, PausedWaits = 10;
constexpr int64_t FastFromPoll = 200, FastToPoll = 400;
constexpr int64_t F5AtPoll = 450, EscAtPoll = 500;
// A picture reaches the screen 12 ms after it is handed over (a slow
// refresh): four of them would not fit in 20 ms.
constexpr uint64_t PresentUs = 12000;

// Time moves 20 us a reading, and sleeps jump ahead.
class FakeClock : public vplat::Clock {
public:
    uint64_t us = 0;
    uint32_t Milliseconds() override { return static_cast<uint32_t>((us += 20) / 1000); }
    bool Microseconds(uint64_t& out) override {
        out = us += 20;
        return true;
    }
    void SleepUntil(uint64_t until) override {
        if (until > us) us = until;
    }
};
FakeClock clock;

struct Shown {
    uint64_t us;
    int32_t frame;  // FrameCount when the picture was handed over
};
std::vector<Shown> shown;
int64_t polls = 0;
std::string windowChanges;  // what the machine's window was asked to become

class FakeVideo : public vplat::Video {
public:
    bool Open(const char*, int, int, char*, size_t) override { return true; }
    void Close() override {}
    void Present(const uint32_t*, int, int, const vplat::RowStamps&) override {
        shown.push_back({clock.us, FrameCount});
        clock.us += PresentUs;
    }
    void SetFullScreen(bool on) override { windowChanges += on ? "full " : "window "; }
    void SetClientSize(int, int) override {}
    void HideCursor() override {}
    bool PollEvent(vplat::Event& ev) override {
        if (polls == PauseAtPoll && !paused_) return Send(ev, vplat::Event::Pause, paused_);
        if (polls == F5AtPoll && !f5Sent_) return Send(ev, vplat::Event::KeyDown, f5Sent_, vplat::VK_F5);
        if (polls == EscAtPoll && !escSent_)
            return Send(ev, vplat::Event::KeyDown, escSent_, vplat::VK_ESCAPE);
        return false;
    }
    // A second of the pause, in ten waits, then the pause is pressed again.
    bool WaitEvent(vplat::Event& ev, int timeoutMs) override {
        clock.us += static_cast<uint64_t>(timeoutMs) * 1000;
        if (++waits_ < PausedWaits) return false;
        ev = vplat::Event{vplat::Event::Pause, 0};
        return true;
    }

private:
    static bool Send(vplat::Event& ev, vplat::Event::Type type, bool& sent, int vk = 0) {
        sent = true;
        ev = vplat::Event{type, vk};
        return true;
    }
    bool paused_ = false, f5Sent_ = false, escSent_ = false;
    int waits_ = 0;
};

class FakeInput : public vplat::Input {
public:
    void BeginPoll() override { ++polls; }
    bool ReadKeyboard(bool* down) override {
        for (int k = 0; k < vplat::KeyCount; ++k) down[k] = false;
        down[vplat::KeyRight] = polls >= FastFromPoll && polls < FastToPoll;
        return true;
    }
    bool JoystickPresent() override { return false; }
    bool ReadJoystick(vplat::JoystickState&) override { return false; }
};

class NoAudio : public vplat::Audio {
public:
    bool DevicePresent() override { return false; }
    int LoadWave(const char*) override { return -1; }
    void FreeWave(int) override {}
    void Stop(int) override {}
    void PlayFromStart(int, int) override {}
};

class NoMusic : public vplat::Music {
public:
    bool Open(const char*) override { return false; }
    bool Play() override { return false; }
    bool Rewind() override { return false; }
    bool Status(char*, size_t) override { return false; }
};

// Watches `replay` on the fake machine in a child; returns the pictures
// shown (written one "microseconds frame" line each), what the window was
// asked to become and the watching's status.
std::vector<Shown> WatchInChild(const std::string& dir, const std::string& replay, int& status,
                                std::string& changes) {
    const std::string log = dir + "/shown.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(100);
        PutGameAsLaunched();  // the child starts the game as a new program would
        FakeVideo video;
        FakeInput input;
        NoAudio audio;
        NoMusic music;
        vplat::Backend machine{&clock, &video, &input, &audio, &music};
        const int rc = replay::WatchReplay(replay, 0, machine);
        std::FILE* f = std::fopen(log.c_str(), "w");
        if (!f) _exit(101);
        std::fprintf(f, "%s\n", windowChanges.c_str());
        for (const Shown& s : shown)
            std::fprintf(f, "%llu %d\n", static_cast<unsigned long long>(s.us), s.frame);
        std::fclose(f);
        _exit(rc);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::vector<Shown> out;
    std::ifstream in(log);
    std::getline(in, changes);
    for (Shown s; in >> s.us >> s.frame;) out.push_back(s);
    return out;
}

TEST(Watching, ShownFramesKeepTimeFastShowsOneInFourPauseHoldsF5IsTheViewersEscEnds) {
    const std::string dir = MakeDataDir("watch");
    // The replay's own F5 (poll 101) changes the game's window, not the viewer's.
    std::ofstream(dir + "/in.txt") << "30 -\n1 Z\n20 -\n1 Z\n49 Z+Left\n1 Z+F5\n250 Z+Left\n300 Z+Right\n";
    ASSERT_EQ(RunSimProcess("--data . --input in.txt --record w.replay", dir), 0);

    int status = -1;
    std::string changes;
    const std::vector<Shown> pictures = WatchInChild(dir, dir + "/w.replay", status, changes);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(changes, "full ") << "only the viewer's F5 changes the viewer's window";
    ASSERT_GT(pictures.size(), 100u);
    // Poll n is read at the end of the frame that hands over picture n - 2
    // (poll 1 is the start-up sample), so what the viewer does at poll n
    // acts from picture n - 1 on.
    const int32_t pauseFrame = PauseAtPoll - 1, firstFast = FastFromPoll - 1, lastFast = FastToPoll - 2;
    // The viewer's Esc ends the watching before another frame runs.
    EXPECT_EQ(pictures.back().frame, EscAtPoll - 2);

    bool paused = false;
    int fastShown = 0;
    // Picture 0 is handed over twice (start-up and the first frame).
    for (size_t i = 2; i < pictures.size(); ++i) {
        const Shown& a = pictures[i - 1];
        const Shown& b = pictures[i];
        const uint64_t gap = b.us - a.us;
        SCOPED_TRACE("picture " + std::to_string(b.frame));
        const bool fast = b.frame >= firstFast && b.frame <= lastFast;
        if (fast) {
            // The last frame of every four, each 20 ms after the one before.
            ++fastShown;
            EXPECT_EQ(b.frame % 4, 3);
            if (a.frame >= firstFast) {
                EXPECT_EQ(b.frame - a.frame, 4);
            }
        } else if (a.frame < firstFast || a.frame > lastFast) {
            EXPECT_EQ(b.frame - a.frame, 1) << "every picture shown";
        }
        if (b.frame == pauseFrame) {
            // The pause: a second with no frame run.
            EXPECT_GE(gap, 1000000u);
            paused = true;
        } else {
            // Going fast and back shifts the picture by the time the
            // hurried frames take (here 20 clock readings each).
            EXPECT_NEAR(static_cast<double>(gap), 20000.0, 2000.0);
        }
    }
    EXPECT_TRUE(paused);
    EXPECT_EQ(fastShown, (lastFast - firstFast + 1) / 4);
}

}  // namespace
