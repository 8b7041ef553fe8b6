// Playing an input script: the runs of polls stepped through one poll at a
// time, key-downs for the keys that were up at the poll before.
#include "ScriptPlayer.h"

#include <cstring>

namespace vplat {

namespace {

constexpr int KeyVirtualCodes[KeyCount] = {
    37, 39, 38, 40,           // arrows: left, right, up, down
    'Z', 'X', 'C', 'A', 32, 27, 116,
    97, 98, 99, 100, 102, 103, 104, 105,  // keypad 1 2 3 4 6 7 8 9
};

}  // namespace

ScriptPlayer::ScriptPlayer(const Script& script) : script_(script) {}

void ScriptPlayer::Queue(const Event& ev) {
    if (queueTail_ < static_cast<int>(sizeof queue_ / sizeof queue_[0])) queue_[queueTail_++] = ev;
}

void ScriptPlayer::BeginPoll() {
    ++pollIndex_;
    queueHead_ = queueTail_ = 0;
    const int64_t limit = script_.frameLimit >= 0 ? script_.frameLimit : script_.totalPolls;
    // Step to the run that holds this poll; past the script no key is down.
    current_ = nullptr;
    while (run_ < script_.runs.size()) {
        if (++posInRun_ <= script_.runs[run_].count) {
            current_ = &script_.runs[run_];
            break;
        }
        ++run_;
        posInRun_ = 0;
    }
    // Poll k feeds frame k: past the last frame the run ends at once.
    if (pollIndex_ > limit) {
        Queue(Event{Event::Quit, 0});
        return;
    }
    bool down[KeyCount] = {};
    const ScriptPoll* p = current_;
    if (p)
        for (Key k : p->keys) down[k] = true;
    if (p)
        for (Key k : p->keys)
            if (!prevDown_[k]) Queue(Event{Event::KeyDown, KeyVirtualCodes[k]});
    std::memcpy(prevDown_, down, sizeof down);
    if (p && p->closeAfter && posInRun_ == p->count) Queue(Event{Event::Quit, 0});
}

bool ScriptPlayer::ReadKeyboard(bool* down) {
    std::memcpy(down, prevDown_, sizeof prevDown_);
    return true;
}

bool ScriptPlayer::ReadJoystick(JoystickState& st) {
    std::memset(&st, 0, sizeof st);
    if (const ScriptPoll* p = current_) {
        st.axis[0] = p->joyX;
        st.axis[1] = p->joyY;
        for (int n = 0; n < 32; ++n)
            if (p->joyButtons & (1u << n)) st.button[n] = 128;
    }
    return true;
}

bool ScriptPlayer::PollEvent(Event& ev) {
    if (queueHead_ >= queueTail_) return false;
    ev = queue_[queueHead_++];
    return true;
}

}  // namespace vplat
