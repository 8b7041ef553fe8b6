// The application's loop, a step at a time: a step never waits, the frame's
// end is waited for between steps and its input sample comes before the
// next step's events; and the host's pause in it: no frame runs while
// paused, sound and music are held and let go, Esc and P resume without
// reaching the form, other keys and closing the window still work, and the
// focus leaving pauses only when the player wants it.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Application.h"
#include "Backend.h"
#include "FramePacer.h"
#include "HostFace.h"
#include "HostOptions.h"

namespace {

using vplat::Event;

class FakeVideo : public vplat::Video {
public:
    std::deque<Event> pending;      // handed out by PollEvent and WaitEvent
    std::deque<Event> whilePaused;  // one per WaitEvent, after `pending`
    int pausedShows = 0, waits = 0;
    bool Open(const char*, int, int, char*, size_t) override { return true; }
    void Close() override {}
    void Present(const uint32_t*, int, int, const vplat::RowStamps&) override {}
    void SetFullScreen(bool) override {}
    void SetClientSize(int, int) override {}
    void HideCursor() override {}
    bool PollEvent(Event& ev) override { return Take(pending, ev); }
    bool WaitEvent(Event& ev, int) override {
        ++waits;
        return Take(pending, ev) || Take(whilePaused, ev);
    }
    void ShowPaused() override { ++pausedShows; }

private:
    static bool Take(std::deque<Event>& q, Event& ev) {
        if (q.empty()) return false;
        ev = q.front();
        q.pop_front();
        return true;
    }
};

class FakeAudio : public vplat::Audio {
public:
    std::string log;
    bool DevicePresent() override { return true; }
    int LoadWave(const char*) override { return -1; }
    void FreeWave(int) override {}
    void Stop(int) override {}
    void PlayFromStart(int, int) override {}
    void SetPaused(bool paused) override { log += paused ? "hold " : "go "; }
};

class FakeMusic : public vplat::Music {
public:
    std::string log;
    bool Open(const char*) override { return true; }
    bool Play() override { return true; }
    bool Rewind() override { return true; }
    bool Status(char*, size_t) override { return false; }
    void SetPaused(bool paused) override { log += paused ? "hold " : "go "; }
};

// A pad whose pause button is found pressed at the n-th look.
class FakeInput : public vplat::Input {
public:
    int pressAtRequest = -1, requests = 0;
    void BeginPoll() override {}
    bool ReadKeyboard(bool*) override { return false; }
    bool JoystickPresent() override { return false; }
    bool ReadJoystick(vplat::JoystickState&) override { return false; }
    bool TakePauseRequest() override { return ++requests == pressAtRequest; }
};

class FakeClock : public vplat::Clock {
public:
    uint32_t ms = 0, step = 0;
    uint32_t Milliseconds() override { return ms += step; }
};

struct Form : vplat::TForm {
    static std::vector<int>* keys;
    void KeyDown(int vk) override { keys->push_back(vk); }
};
std::vector<int>* Form::keys = nullptr;

// The frame routine: counts frames, sends the events planned for a frame
// number, and ends the run after the last frame.
struct Frames {
    static int count, last;
    static FakeVideo* video;
    static std::vector<std::pair<int, Event>> plan;
    static vplat::TApplication* app;
    static void Idle(bool& done) {
        ++count;
        for (const auto& [frame, ev] : plan)
            if (frame == count) video->pending.push_back(ev);
        if (count == last) app->Terminate();
        done = false;
    }
};
int Frames::count = 0, Frames::last = 0;
FakeVideo* Frames::video = nullptr;
std::vector<std::pair<int, Event>> Frames::plan;
vplat::TApplication* Frames::app = nullptr;

Event Key(int vk) { return Event{Event::KeyDown, vk}; }
Event KeyUp(int vk) { return Event{Event::KeyUp, vk}; }
Event Of(Event::Type t) { return Event{t, 0}; }

class PauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = vplat::CurrentBackend();
        vplat::Backend b;
        b.clock = &clock_;
        b.video = &video;
        b.input = &input;
        b.audio = &audio;
        b.music = &music;
        vplat::SetBackend(b);
        savedOptions_ = vplat::Options();
        Form::keys = &keys;
        Frames::count = 0;
        Frames::video = &video;
        Frames::app = &app;
        Frames::plan.clear();
        app.Initialize();
        app.OnIdle = Frames::Idle;
        Form* form = nullptr;
        app.CreateForm(form);
    }
    void TearDown() override {
        app.DestroyMainForm();
        // A run that ends after a resume leaves the restart of the frame
        // clock to the next wait, which would be another test's.
        vplat::ForgetFrameClockRestart();
        vplat::Options() = savedOptions_;
        vplat::SetBackend(saved_);
    }
    // Runs until frame `last` ends the run.
    void Run(int last) {
        Frames::last = last;
        app.Run();
    }
    FakeVideo video;
    FakeInput input;
    FakeAudio audio;
    FakeMusic music;
    FakeClock clock_;
    std::vector<int> keys;
    vplat::TApplication app;
    vplat::Backend saved_;
    vplat::HostOptions savedOptions_;
};

TEST_F(PauseTest, NoFrameRunsWhilePausedAndEscResumes) {
    Frames::plan = {{3, Of(Event::Pause)}};
    video.whilePaused = {Event{}, Event{}, Event{}, Key(vplat::VK_ESCAPE), KeyUp(vplat::VK_ESCAPE)};
    Run(6);
    EXPECT_EQ(Frames::count, 6);
    EXPECT_EQ(video.waits, 5);        // three timeouts, Esc, then its release
    EXPECT_GE(video.pausedShows, 4);  // redrawn at each of them
    EXPECT_TRUE(keys.empty());        // Esc did not reach the form
    EXPECT_EQ(audio.log, "hold go ");
    EXPECT_EQ(music.log, "hold go ");
    EXPECT_FALSE(app.Paused());
}

TEST_F(PauseTest, EscResumesOnlyOnceItIsLetGo) {
    Frames::plan = {{1, Of(Event::Pause)}};
    video.whilePaused = {Key(vplat::VK_ESCAPE), Event{}, Event{}, KeyUp('Z'), KeyUp(vplat::VK_ESCAPE)};
    Run(2);
    EXPECT_EQ(video.waits, 5);
    EXPECT_EQ(Frames::count, 2);
    EXPECT_TRUE(keys.empty());
}

TEST_F(PauseTest, AnEscWhoseReleaseIsLostResumesAfterASecond) {
    clock_.step = 7;  // milliseconds per reading
    Frames::plan = {{1, Of(Event::Pause)}};
    video.whilePaused = {Key(vplat::VK_ESCAPE)};
    Run(2);
    EXPECT_EQ(Frames::count, 2);
    EXPECT_GE(clock_.ms, 1000u);
    EXPECT_LE(clock_.ms, 1100u);
}

TEST_F(PauseTest, ASecondPauseRequestResumes) {
    Frames::plan = {{1, Of(Event::Pause)}, {2, Of(Event::Pause)}};
    video.whilePaused = {Event{}, Of(Event::Pause), Event{}, Of(Event::Pause)};
    Run(3);
    EXPECT_EQ(video.waits, 4);
    EXPECT_EQ(audio.log, "hold go hold go ");
    EXPECT_TRUE(keys.empty());
}

TEST_F(PauseTest, WindowKeysWorkAndClosingEndsTheRunWhilePaused) {
    Frames::plan = {{2, Of(Event::Pause)}};
    video.whilePaused = {Key(vplat::VK_F5), Key('Z'), Of(Event::Quit)};
    Run(100);
    EXPECT_EQ(Frames::count, 2);
    EXPECT_EQ(keys, (std::vector<int>{vplat::VK_F5, 'Z'}));
    EXPECT_TRUE(app.Terminated());
}

TEST_F(PauseTest, ThePadsPauseButtonPausesAndResumes) {
    // Asked once between frames: the third look comes after frame 2.
    input.pressAtRequest = 3;
    video.whilePaused = {Event{}, Event{}, Event{}, Of(Event::Pause)};
    Run(4);
    EXPECT_EQ(video.waits, 4);
    EXPECT_EQ(audio.log, "hold go ");
    EXPECT_EQ(Frames::count, 4);
}

TEST_F(PauseTest, FocusLossPauses) {
    Frames::plan = {{2, Of(Event::FocusLost)}};
    video.whilePaused = {Event{}, Of(Event::FocusLost), Event{}, Of(Event::Pause)};
    Run(4);
    EXPECT_EQ(video.waits, 4);  // the focus coming and going does not resume
    EXPECT_EQ(audio.log, "hold go ");
}

TEST_F(PauseTest, FocusLossDoesNotPauseWhenThePlayerTurnedItOff) {
    vplat::Options().pauseOnFocusLoss = false;
    Frames::plan = {{2, Of(Event::FocusLost)}};
    Run(4);
    EXPECT_EQ(video.waits, 0);
    EXPECT_EQ(audio.log, "");
}

// A frame routine that ends as the game's does: its wait and input sample
// left to the loop.
struct PacedFrames {
    static std::vector<std::string>* log;
    static vplat::TApplication* app;
    static uint32_t lastTick;
    static int count, last;
    static void Sample(uint32_t endedAt) {
        log->push_back("sample " + std::to_string(endedAt - lastTick));
        lastTick = endedAt;
    }
    static void Idle(bool& done) {
        log->push_back("frame");
        if (++count == last) app->Terminate();
        app->EndFrame(lastTick, 20, Sample);
        done = false;
    }
};
std::vector<std::string>* PacedFrames::log = nullptr;
vplat::TApplication* PacedFrames::app = nullptr;
uint32_t PacedFrames::lastTick = 0;
int PacedFrames::count = 0, PacedFrames::last = 0;

struct LoggingForm : vplat::TForm {
    void KeyDown(int vk) override { PacedFrames::log->push_back("key " + std::to_string(vk)); }
};

class StepTest : public PauseTest {
protected:
    void SetUp() override {
        PauseTest::SetUp();
        PacedFrames::log = &log;
        PacedFrames::app = &app;
        PacedFrames::count = 0;
        clock_.step = 1;  // every reading a millisecond later
        vplat::WaitForFrameEnd(0, 0);  // no frame clock restarted by an earlier test
        PacedFrames::lastTick = clock_.ms;
        app.DestroyMainForm();
        LoggingForm* form = nullptr;
        app.CreateForm(form);
        app.OnIdle = PacedFrames::Idle;
    }
    std::vector<std::string> log;
};

TEST_F(StepTest, AStepNeverWaitsAndTheSampleComesBeforeTheEvents) {
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(log, (std::vector<std::string>{"frame"}));
    // Each step looks at the clock once; until 20 ms have passed it does
    // nothing else, not even the events waiting.
    video.pending.push_back(Key(vplat::VK_F5));
    int steps = 0;
    while (log.size() == 1 && steps < 100) {
        ASSERT_TRUE(app.Step());
        ++steps;
    }
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "sample 20", "key 116", "frame"}));
}

TEST_F(StepTest, RunWaitsBetweenStepsAndTheLastFrameStillSamples) {
    PacedFrames::last = 3;
    app.Run();
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "sample 20", "frame", "sample 20", "frame", "sample 20"}));
    EXPECT_FALSE(app.Step());
}

}  // namespace

// The host's face over the pause: a face that answers each key-down with
// the answer planned for its key, and logs what the loop tells it.
class ScriptedFace : public vplat::HostFace {
public:
    std::string log;
    std::vector<std::pair<int, Answer>> answers;  // vk, answer
    int refreshes = 0;
    void Paused(bool leaving) override { log += leaving ? "asked " : "menu "; }
    void Resumed() override { log += "resumed "; }
    Answer Handle(const Event& ev) override {
        log += "key" + std::to_string(ev.vk) + " ";
        for (const auto& [vk, answer] : answers)
            if (vk == ev.vk) return answer;
        return Answer::Stay;
    }
    bool AsksBeforeLeaving() const override { return true; }
    void EscReported() override {}
    void Refresh(uint32_t) override { ++refreshes; }
};

class FaceTest : public PauseTest {
protected:
    void SetUp() override {
        PauseTest::SetUp();
        vplat::SetHostFace(&face);
    }
    void TearDown() override {
        vplat::SetHostFace(nullptr);
        PauseTest::TearDown();
    }
    ScriptedFace face;
};

TEST_F(FaceTest, TheMenuTakesThePausesKeysAndResumesOnlyOnceTheKeyIsLetGo) {
    using A = vplat::HostFace::Answer;
    face.answers = {{'X', A::Stay}, {vplat::VK_F5, A::PassOn}, {13, A::ResumeOnRelease}};
    Frames::plan = {{2, Of(Event::Pause)}};
    video.whilePaused = {Key('X'), Key(vplat::VK_F5), Key(13), Key('Z'), KeyUp(13)};
    Run(3);
    EXPECT_EQ(face.log, "menu key88 key116 key13 resumed ");  // Z came while Return was on its way out
    EXPECT_EQ(keys, (std::vector<int>{vplat::VK_F5})) << "only what the face passes on reaches the form";
    EXPECT_EQ(Frames::count, 3);
    EXPECT_GE(face.refreshes, 5) << "the face is refreshed between frames and while paused";
}

TEST_F(FaceTest, TheAskedEscPausesWithTheQuestionAndAResumeAnswerGoesOn) {
    using A = vplat::HostFace::Answer;
    face.answers = {{'Z', A::Resume}};
    Frames::plan = {{2, Of(Event::Leave)}};
    video.whilePaused = {Event{}, Key('Z')};
    Run(3);
    EXPECT_EQ(face.log, "asked key90 resumed ");
    EXPECT_TRUE(keys.empty()) << "neither the asking Esc nor the answer reaches the form";
    EXPECT_EQ(audio.log, "hold go ");
    EXPECT_EQ(Frames::count, 3);
}
