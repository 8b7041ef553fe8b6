// The host's on-screen lines.  See HostMessages.h.
#include "HostMessages.h"

namespace vplat {

void HostMessages::Post(const char* text) {
    if (count_ == MessageSlots) {  // the oldest makes room
        first_ = (first_ + 1) % MessageSlots;
        --count_;
    }
    Line_& line = lines_[(first_ + count_) % MessageSlots];
    int n = 0;
    for (; text && text[n] && n < MessageLength; ++n) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        line.text[n] = c >= 32 && c < 127 ? char(c) : '?';  // the font holds printable ASCII only
    }
    line.text[n] = '\0';
    line.started = false;
    ++count_;
    changed_ = true;
}

bool HostMessages::Update(uint32_t nowMs) {
    for (int i = 0; i < count_; ++i) {
        Line_& line = lines_[(first_ + i) % MessageSlots];
        if (!line.started) {
            line.since = nowMs;
            line.started = true;
        }
    }
    // Lines end in the order they came, so only the oldest can be due.
    while (count_ > 0 && nowMs - lines_[first_].since >= MessageShownMs) {
        first_ = (first_ + 1) % MessageSlots;
        --count_;
        changed_ = true;
    }
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

HostMessages& Messages() {
    static HostMessages messages;
    return messages;
}

}  // namespace vplat
