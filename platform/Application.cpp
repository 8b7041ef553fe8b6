// The application object's message loop: events to the main form between
// frames, the idle event otherwise, a step at a time, until termination is
// asked for.
#include "Application.h"

#include "Backend.h"
#include "FramePacer.h"
#include "FrameTimes.h"
#include "HostFace.h"
#include "HostOptions.h"

namespace vplat {

TApplication Application;

void TApplication::Initialize() {
    terminated_ = false;
    frameEnd_ = FrameEnd{};
    ForgetFrameClockRestart();  // an earlier run's resume is not this run's
}

void TApplication::EndPause() { SetPaused(false); }

namespace {

// While paused the window is redrawn at least this often (after a resize or
// an exposure), and otherwise the program sleeps in the event wait.
constexpr int PausedRedrawMs = 100;
// After a key that resumes: how long at most the game waits for it to be let go.
constexpr uint32_t KeyReleaseWaitMs = 1000;

}  // namespace

void TApplication::Run() {
    do {
        if (frameEnd_.owed) WaitForFrameEnd();
    } while (Step());
    SaveFrameTimes();
}

bool TApplication::Step() {
    if (!TakeFrameEnd()) return !terminated_;
    // Hand every waiting event over first; a request to terminate ends
    // the loop before the next frame.
    if (terminated_) return false;
    Video* video = CurrentBackend().video;
    Event ev;
    while (video->PollEvent(ev)) Handle(ev);
    TakePadPause();
    if (terminated_) return false;
    if (HostFace* face = CurrentHostFace()) face->Refresh(Clock());
    if (paused_) {
        if (resumeOnKeyUp_ && Clock() - resumeAsked_ >= KeyReleaseWaitMs) {
            resumeOnKeyUp_ = false;  // its release went astray
            SetPaused(false);
            return true;
        }
        video->ShowPaused();
        if (video->WaitEvent(ev, PausedRedrawMs)) Handle(ev);
        return true;
    }
    bool done = true;
    inStep_ = true;
    if (OnIdle) OnIdle(done);
    inStep_ = false;
    return true;
}

void TApplication::EndFrame(uint32_t last, uint32_t interval, FrameEndEvent sample) {
    frameEnd_ = FrameEnd{true, false, last, interval, 0, sample};
    if (inStep_) return;
    WaitForFrameEnd();
    TakeFrameEnd();
}

// The pacer's wait for the owed frame end.
void TApplication::WaitForFrameEnd() {
    frameEnd_.endedAt = vplat::WaitForFrameEnd(frameEnd_.last, frameEnd_.interval);
    frameEnd_.reached = true;
}

// The owed input sample, once its frame's end has come; false while it has
// not (the clock is looked at once, without waiting).
bool TApplication::TakeFrameEnd() {
    if (!frameEnd_.owed) return true;
    if (!frameEnd_.reached)
        frameEnd_.reached = FrameEndReached(frameEnd_.last, frameEnd_.interval, frameEnd_.endedAt);
    if (!frameEnd_.reached) return false;
    frameEnd_.owed = false;
    if (frameEnd_.sample) frameEnd_.sample(frameEnd_.endedAt);
    return true;
}

uint32_t TApplication::Clock() { return CurrentBackend().clock->Milliseconds(); }

// The pad's pause button, read from the input component between frames.
void TApplication::TakePadPause() {
    Input* input = CurrentBackend().input;
    if (input && input->TakePauseRequest()) SetPaused(!paused_);
}

// The face's answer to an event of the pause; false when it is not the
// face's (the pause's own handling follows).
bool TApplication::HandledByFace(const Event& ev) {
    HostFace* face = CurrentHostFace();
    if (!face || !paused_ || resumeOnKeyUp_) return false;
    if (ev.type != Event::KeyDown && ev.type != Event::PadButton) return false;
    switch (face->Handle(ev)) {
        case HostFace::Answer::Stay: return true;
        case HostFace::Answer::Resume: SetPaused(false); return true;
        case HostFace::Answer::ResumeOnRelease:
            resumeAsked_ = Clock();
            resumeOnKeyUp_ = true;
            resumeKey_ = ev.vk;
            if (ev.type == Event::PadButton) SetPaused(false);  // a button reaches the game only by polling
            return true;
        case HostFace::Answer::PassOn: return false;
    }
    return false;
}

void TApplication::Handle(const Event& ev) {
    if (HandledByFace(ev)) return;
    switch (ev.type) {
        case Event::KeyDown:
            // Esc resumes from the pause instead of leaving the screen, once
            // it is let go: held into the next frame's sample it would be the
            // game's button 1 (a bomb in play).
            if (paused_ && ev.vk == VK_ESCAPE) {
                if (!resumeOnKeyUp_) resumeAsked_ = Clock();
                resumeOnKeyUp_ = true;
                resumeKey_ = VK_ESCAPE;
            } else if (paused_ && resumeOnKeyUp_) {
                // on its way out of the pause: no other key counts
            } else if (mainForm_) {
                mainForm_->KeyDown(ev.vk);
            }
            break;
        case Event::KeyUp:
            if (resumeOnKeyUp_ && ev.vk == resumeKey_) {
                resumeOnKeyUp_ = false;
                SetPaused(false);
            }
            break;
        case Event::Quit: Terminate(); break;
        case Event::Pause: SetPaused(!paused_); break;
        case Event::FocusLost:
            if (Options().pauseOnFocusLoss) SetPaused(true);
            break;
        case Event::Screenshot: {
            int width = 0, height = 0;
            if (!pictureSaver_) break;
            if (const uint32_t* pixels = CurrentBackend().video->LastPicture(width, height))
                pictureSaver_(pixels, width, height);
            break;
        }
        case Event::Leave: SetPaused(true, true); break;  // "back to the title?" before the game sees it
        case Event::PadButton: break;  // the game polls the pad
        case Event::None: break;
    }
}

void TApplication::SetPaused(bool paused, bool leaving) {
    if (paused == paused_) return;
    paused_ = paused;
    resumeOnKeyUp_ = false;
    if (HostFace* face = CurrentHostFace()) paused ? face->Paused(leaving) : face->Resumed();
    const Backend& b = CurrentBackend();
    if (b.audio) b.audio->SetPaused(paused);
    if (b.music) b.music->SetPaused(paused);
    // The wait that ended the last frame is long past: the next one is
    // measured from now, so that no frame is hurried.
    if (!paused) RestartFrameClock();
}

void TApplication::DestroyMainForm() {
    delete mainForm_;
    mainForm_ = nullptr;
}

}  // namespace vplat
