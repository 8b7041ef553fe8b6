// The application object's message loop: events to the main form between
// frames, the idle event otherwise, until termination is asked for.
#include "Application.h"

#include "Backend.h"

namespace vplat {

TApplication Application;

void TApplication::Initialize() { terminated_ = false; }

void TApplication::Run() {
    Video* video = CurrentBackend().video;
    while (!terminated_) {
        // Hand every waiting event to the form first; a request to
        // terminate ends the loop before the next frame.
        Event ev;
        while (video->PollEvent(ev)) {
            if (ev.type == Event::KeyDown && mainForm_) mainForm_->KeyDown(ev.vk);
            else if (ev.type == Event::Quit) Terminate();
        }
        if (terminated_) break;
        bool done = true;
        if (OnIdle) OnIdle(done);
    }
}

void TApplication::DestroyMainForm() {
    delete mainForm_;
    mainForm_ = nullptr;
}

}  // namespace vplat
