// Keys (and optionally one joystick) played from an input script, poll by
// poll, with the key-down and close events each poll gives the window.
//
// The headless back end's input, and the replay viewer's in the game's
// window.  The same script always gives the same polls and events.
#pragma once

#include <cstdint>
#include <vector>

#include "../Backend.h"

namespace vplat {

// What a run of input polls sees: the keys down (in the order they were
// written), the joystick, and whether the window is closed right after the
// run's last poll.
struct ScriptPoll {
    int64_t count = 1;
    std::vector<Key> keys;
    int32_t joyX = 0, joyY = 0;
    uint32_t joyButtons = 0;  // bit n: joystick button n
    bool closeAfter = false;
};

struct Script {
    std::vector<ScriptPoll> runs;
    int64_t totalPolls = 0;
    bool joystick = false;      // one joystick attached for the whole run
    int64_t frameLimit = -1;    // frames to run; -1: as many as there are polls
};

class ScriptPlayer {
public:
    explicit ScriptPlayer(const Script& script);

    // The next poll: its keys, joystick and the events it gives.
    void BeginPoll();
    bool ReadKeyboard(bool* down);
    bool JoystickPresent() const { return script_.joystick; }
    bool ReadJoystick(JoystickState& st);
    bool PollEvent(Event& ev);
    // Number of polls taken so far (poll 1 is the start-up sample).
    int64_t PollsTaken() const { return pollIndex_; }

private:
    void Queue(const Event& ev);

    Script script_;
    int64_t pollIndex_ = 0;
    size_t run_ = 0;             // run that holds the current poll
    int64_t posInRun_ = 0;       // 1-based position of the current poll in it
    const ScriptPoll* current_ = nullptr;
    bool prevDown_[KeyCount] = {};
    Event queue_[KeyCount + 2];
    int queueHead_ = 0, queueTail_ = 0;
};

}  // namespace vplat
