// The application object: one main form, a message loop and an idle event.
//
// Run() alternates between handing waiting events to the main form and
// calling OnIdle, until Terminate() has been asked for.  The loop ends when
// it next looks at its events, so the frame that asks to terminate is the
// last one that runs.
//
// The host's pause lives here: while paused no frame runs at all (no poll,
// no tick, no frame count), the sound and music are held, the window shows
// the last picture dimmed, and the frame clock starts afresh on resuming.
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

class TApplication {
public:
    void Initialize();
    std::string Title;
    IdleEvent OnIdle = nullptr;

    // Creates the main form; its constructor runs the whole start-up.
    template <class Form>
    void CreateForm(Form*& ref) {
        ref = new Form();
        mainForm_ = ref;
    }

    void Run();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    bool Paused() const { return paused_; }

    // Destroys the main form (its shutdown handlers run).
    void DestroyMainForm();

private:
    void Handle(const Event& ev);
    void TakePadPause();
    static uint32_t Clock();
    void SetPaused(bool paused);

    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool paused_ = false;
    bool resumeOnEscUp_ = false;  // Esc asked to resume: once it is let go
    uint32_t resumeAsked_ = 0;
};

extern TApplication Application;

}  // namespace vplat
