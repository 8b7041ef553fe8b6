// The headless back end: no window and no devices, a virtual millisecond
// clock, and keys (and optionally one joystick) played from a script.
//
// Used by vantorel-sim and the tests.  The same script always gives the same
// run: the clock moves only when it is read.
#pragma once

#include <cstdint>
#include <string>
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

// Installs the headless back end with a script; returns it so the runner
// can read what was played.
class HeadlessBackend;
HeadlessBackend& InstallHeadlessBackend(const Script& script);

class HeadlessBackend {
public:
    explicit HeadlessBackend(const Script& script);

    // Channels started since the last call, ascending; clears the record.
    int TakeStartedChannels(int out[32]);
    // Number of polls taken so far (poll 1 is the start-up sample).
    int64_t PollsTaken() const { return pollIndex_; }

    // The parts, public so the interfaces can reach each other.
    void BeginPoll();
    bool ReadKeyboard(bool* down);
    bool JoystickPresent() const { return script_.joystick; }
    bool ReadJoystick(JoystickState& st);
    bool PollEvent(Event& ev);
    void ChannelStopped(int channel);
    void WaveLoaded(int handle, const char* path);
    void ChannelPlayed(int channel, int handle);
    // The file of the sound last played on `channel` ("" for none yet).
    const char* WaveOnChannel(int channel) const;
    uint32_t ClockRead() { return clock_++; }
    // Whether the next frame's picture is drawn (yes until told otherwise):
    // the runner wants only those it saves or records.
    bool PictureWanted() const { return pictureWanted_; }
    void SetPictureWanted(bool wanted) { pictureWanted_ = wanted; }

private:
    void Queue(const Event& ev);
    const ScriptPoll* Current() const { return current_; }

    Script script_;
    int64_t pollIndex_ = 0;
    size_t run_ = 0;             // run that holds the current poll
    int64_t posInRun_ = 0;       // 1-based position of the current poll in it
    const ScriptPoll* current_ = nullptr;
    uint32_t clock_ = 0;
    bool pictureWanted_ = true;
    bool prevDown_[KeyCount] = {};
    Event queue_[KeyCount + 2];
    int queueHead_ = 0, queueTail_ = 0;
    bool started_[32] = {};
    std::vector<std::string> wavePaths_;  // by handle
    int channelHandle_[32] = {};          // handle + 1; 0: nothing played
};

}  // namespace vplat
