// The host's short lines on screen ("saved vantorel-....png", "pad
// connected"): a few seconds each, drawn by the host over the picture and
// never into the game's picture, its screenshots, replays or videos.
//
// Any host component posts one where it also writes its line on standard
// error; the host's face (host/menu) draws them.  A fixed queue of fixed
// lines: posting neither allocates nor logs, so it may happen mid-frame.
#pragma once

#include <cstdint>

namespace vplat {

// One row of the game's 16-pixel font across the 640-pixel picture.
inline constexpr int MessageLength = 40;
inline constexpr int MessageSlots = 4;
inline constexpr uint32_t MessageShownMs = 4000;

class HostMessages {
public:
    // Queues a line (cut to MessageLength, non-ASCII shown as '?'); the
    // oldest line goes when the queue is full.  Its few seconds start at
    // the next Update, so a line posted before the window opens is seen.
    void Post(const char* text);
    // Starts the new lines' time and drops the lines whose time is up;
    // true when the lines shown differ from the last call's.
    bool Update(uint32_t nowMs);
    int Count() const { return count_; }
    // Line 0 is the oldest.
    const char* Line(int i) const { return lines_[(first_ + i) % MessageSlots].text; }
    void Clear() { count_ = 0; changed_ = true; }

private:
    struct Line_ {
        char text[MessageLength + 1];
        uint32_t since;
        bool started;
    };
    Line_ lines_[MessageSlots] = {};
    int first_ = 0, count_ = 0;
    bool changed_ = false;
};

// The one queue of the program.
HostMessages& Messages();

}  // namespace vplat
