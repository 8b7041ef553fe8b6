// The recorder: every session's input from start-up, as the game saw it,
// with the state hashes and the index of games, kept in buffers made once
// at start-up so that a frame neither allocates nor touches a file.
//
// It sits between the back end and the game: its input and video wrap the
// back end's.  The keys a poll reads are the keys written in the replay,
// and the key-down events the window hands to the game are made from them
// exactly as the headless runner makes them from a script (a key that is
// down at a poll and was up at the one before, in key order).  So that this
// holds for Esc and F5, whose key-down the game acts on, the back end's own
// key-down of those keys is taken at the next poll: the key counts as down
// there (a tap shorter than a frame is seen for one poll), it stays down
// while the window keeps it down, and a key that is down without having
// been pressed in the window (held while a pause ended, say) counts as up.  A key-down of Esc or F5
// thus reaches the game at most one frame later than the window reported it.
// While the host is paused no frame runs: Esc goes on to end the pause and
// F5 changes the window at once, written into the last poll (so that any
// number of them, in any order with the pause, plays back the same).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Backend.h"
#include "GameIndex.h"
#include "ReplayFile.h"

namespace replay {

// The limits a recorder is made with: the game's are the ones above; tests
// make smaller ones to reach them.
struct RecordLimits {
    int64_t frames = MaxFrames;
    int64_t runs = MaxRuns;
    int64_t games = MaxGames;
};

class Recorder {
public:
    explicit Recorder(RecordLimits limits = {});
    ~Recorder();

    // Puts the recorder between `backend` and the game; `backend` is then
    // the one to install.  `started` is the session's start, as written.
    void Attach(vplat::Backend& backend, const std::string& started);
    // After every frame (the frame hook): hashes and the index of games.
    void AfterFrame();
    // Once the game's loop has ended, before the main form is destroyed.
    void Finish();

    // Called (when set) in the frame a game's ranking entry was made (once
    // the ranking is saved) and in the frame a game ended, to save the replay.
    void (*onSaveDue)() = nullptr;

    // The replay as it stands: after a game over, up to this frame; after
    // Finish, the whole session.  Allocates: for saving only.
    std::string Text() const;

    int64_t Polls() const { return polls_; }
    int64_t GameCount() const { return games_.Count(); }
    const GameEntry& Game(int64_t i) const { return games_[i]; }
    bool Cut() const { return cut_; }

    // The parts the wrappers call.
    void BeginPoll();
    bool ReadKeyboard(bool* down);
    bool ReadJoystick(vplat::JoystickState& st);
    bool PollEvent(vplat::Event& ev);
    bool WaitEvent(vplat::Event& ev, int timeoutMs);

private:
    struct Run {
        uint32_t count;
        uint32_t bits;  // keys 0..18, pad buttons 19..22, stick X 23..24, stick Y 25..26
    };
    class WrappedInput;
    class WrappedVideo;

    bool PassOn(const vplat::Event& ev);
    bool TakePausedF5();
    void RewriteLastPoll(uint32_t keys);
    void Commit();
    void Append(uint32_t bits);
    void StartUpDone();
    void Stop(int64_t frame);
    void WriteScript(std::string& out) const;

    RecordLimits limits_;
    vplat::Input* innerInput_ = nullptr;
    vplat::Video* innerVideo_ = nullptr;
    std::unique_ptr<WrappedInput> input_;
    std::unique_ptr<WrappedVideo> video_;

    std::unique_ptr<Run[]> runs_;
    int64_t runCount_ = 0;
    int64_t polls_ = 0;
    std::unique_ptr<Checkpoint[]> hashes_;
    int64_t hashCount_ = 0;
    GameIndex games_;
    std::string started_;
    int32_t ranking_[90] = {};

    // The poll being read.
    bool pollOpen_ = false;
    bool keyboardRead_ = false;
    uint32_t keyBits_ = 0, padBits_ = 0;
    uint32_t previousKeys_ = 0;
    // Esc and F5: pressed in the window since the last poll; down at it.
    bool pressed_[2] = {}, down_[2] = {};
    bool rawNow_[2] = {}, rawBefore_[2] = {};  // as the back end reported them
    bool pausedF5Shown_ = false;  // the last poll shows F5 for the pause's F5s
    vplat::Event queue_[vplat::KeyCount + 1];
    int queueHead_ = 0, queueTail_ = 0;
    bool closed_ = false;

    bool stopped_ = false, cut_ = false, finished_ = false;
    Checkpoint final_;
};

}  // namespace replay
