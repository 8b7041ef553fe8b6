// The application object: one main form, a message loop and an idle event.
//
// The loop goes a step at a time.  Step() hands the waiting events to the
// main form and then calls OnIdle, the game's frame, at most once; it never
// waits for a frame's end.  The frame routine leaves its last step, the wait
// for the frame's end and the input sample after it, to the loop
// (EndFrame): Run() waits with the pacer between two steps, and the next
// step begins with the sample.  A caller that cannot block (a browser's
// animation frame) calls Step() alone: until the frame's end has come it
// does nothing.  The loop ends when it next looks at its events after
// Terminate(), so the frame that asks to terminate is the last one that
// runs, and its input sample is still taken.
//
// The host's pause lives here: while paused no frame runs at all (no poll,
// no tick, no frame count), the sound and music are held, the window shows
// the last picture dimmed, and the frame clock starts afresh on resuming.
// The host's face (HostFace.h), when there is one, shows its menu over the
// paused picture and takes the events of the pause first; it also asks
// before the first Esc of a game reaches the game.
#pragma once

#include <cstdint>
#include <string>

namespace vplat {

struct Event;

// The virtual-key codes (as Windows numbers them) that the main form acts on
// when the message loop hands it a key-down event.
constexpr int VK_ESCAPE = 27;
constexpr int VK_F5 = 116;

// What the message loop needs of the main form.
class TForm {
public:
    virtual ~TForm() = default;
    virtual void KeyDown(int vk) = 0;
};

using IdleEvent = void (*)(bool& done);
// The frame's input sample, given the clock reading that ended its wait.
using FrameEndEvent = void (*)(uint32_t endedAt);

class TApplication {
public:
    // Ready for a run: not terminated, no frame end owed, no restart of the
    // frame clock left from an earlier run.
    void Initialize();
    std::string Title;
    IdleEvent OnIdle = nullptr;

    // Creates the main form; its constructor runs the whole start-up.
    template <class Form>
    void CreateForm(Form*& ref) {
        ref = new Form();
        mainForm_ = ref;
    }

    // Runs steps, with the pacer's wait between them, until the end.
    void Run();
    // One step: the owed input sample once the frame's end has come (else
    // nothing more), the waiting events, then at most one frame.  False once
    // the application has ended.
    bool Step();
    // Called by the frame routine as its last step: the frame ends once the
    // clock reads `interval` past `last`, and then `sample` runs.  Within
    // Step() both are left to the loop; a frame run directly (a test, a
    // benchmark) ends at once, waiting as the loop would.
    void EndFrame(uint32_t last, uint32_t interval, FrameEndEvent sample);

    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    bool Paused() const { return paused_; }
    // Ends the pause as a resume does: for a run that follows one ended in
    // the pause, in the same program (the page's menu chose a replay).
    void EndPause();

    // Destroys the main form (its shutdown handlers run).
    void DestroyMainForm();

    // What a screenshot request (F12) does with the picture shown: the
    // host's saver (host/shots) where the program keeps screenshots; with
    // none (the sim, the page), the request is let go.
    using PictureSaver = void (*)(const uint32_t* pixels, int width, int height);
    void SetPictureSaver(PictureSaver saver) { pictureSaver_ = saver; }

private:
    // The end of the last frame, while it is owed.
    struct FrameEnd {
        bool owed = false;
        bool reached = false;  // the wait is over; `endedAt` is its reading
        uint32_t last = 0, interval = 0, endedAt = 0;
        FrameEndEvent sample = nullptr;
    };

    void WaitForFrameEnd();
    bool TakeFrameEnd();
    void Handle(const Event& ev);
    bool HandledByFace(const Event& ev);
    void TakePadPause();
    static uint32_t Clock();
    void SetPaused(bool paused, bool leaving = false);

    TForm* mainForm_ = nullptr;
    PictureSaver pictureSaver_ = nullptr;
    FrameEnd frameEnd_;
    bool inStep_ = false;
    bool terminated_ = false;
    bool paused_ = false;
    bool resumeOnKeyUp_ = false;  // a key asked to resume: once it is let go
    int resumeKey_ = 0;           // that key's virtual-key code
    uint32_t resumeAsked_ = 0;
};

extern TApplication Application;

}  // namespace vplat
