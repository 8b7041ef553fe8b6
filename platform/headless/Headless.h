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
#include "../script/ScriptPlayer.h"

namespace vplat {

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
    int64_t PollsTaken() const { return script_.PollsTaken(); }

    // The parts, public so the interfaces can reach each other.
    void BeginPoll() { script_.BeginPoll(); }
    bool ReadKeyboard(bool* down) { return script_.ReadKeyboard(down); }
    bool JoystickPresent() const { return script_.JoystickPresent(); }
    bool ReadJoystick(JoystickState& st) { return script_.ReadJoystick(st); }
    bool PollEvent(Event& ev) { return script_.PollEvent(ev); }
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
    ScriptPlayer script_;
    uint32_t clock_ = 0;
    bool pictureWanted_ = true;
    bool started_[32] = {};
    std::vector<std::string> wavePaths_;  // by handle
    int channelHandle_[32] = {};          // handle + 1; 0: nothing played
};

}  // namespace vplat
