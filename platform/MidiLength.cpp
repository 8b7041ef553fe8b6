// Reads only what timing needs: the header's division, every event's delta
// time, and the tempo events of all tracks, merged in tick order.
#include "MidiLength.h"

#include <algorithm>
#include <map>

namespace vplat {

namespace {

constexpr uint32_t DefaultMicrosPerQuarter = 500000;  // 120 beats per minute

// A bounds-checked cursor with a sticky failure flag: a read past the end yields 0 and clears ok_,
// which nothing sets again, so callers can chain several reads and test once.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return p_ >= end_; }
    const uint8_t* Here() const { return p_; }
    uint8_t U8() {
        if (p_ >= end_) { ok_ = false; return 0; }
        return *p_++;
    }
    uint32_t Be(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | U8();
        return v;
    }
    // Seven bits a byte, high bit meaning another follows: 0x81 0x48 gives 1 << 7 | 0x48 = 200.
    uint32_t VarLen() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t c = U8();
            v = v << 7 | (c & 0x7F);
            if ((c & 0x80) == 0) return v;
        }
        ok_ = false;  // longer than the format allows
        return 0;
    }
    void Skip(uint32_t n) {
        // Compared with the bytes left, so p_ never passes end_; jumping to the end also stops a
        // caller's loop.
        if (n > size_t(end_ - p_)) { ok_ = false; p_ = end_; return; }
        p_ += n;
    }
    bool Tag(const char* tag) {
        for (int i = 0; i < 4; ++i)
            if (U8() != uint8_t(tag[i])) ok_ = false;
        return ok_;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    bool ok_ = true;
};

// Walks one track's events; records tempo changes; returns its last tick,
// or false when the track is damaged.
bool ReadTrack(Reader in, std::map<uint32_t, uint32_t>& tempo, uint32_t& lastTick) {
    uint32_t tick = 0;
    uint8_t running = 0;
    while (in.ok() && !in.AtEnd()) {
        tick += in.VarLen();
        uint8_t status = in.U8();
        if (status < 0x80) {
            if (running == 0) return false;  // a data byte with no status before it
            // Running status: the byte just read was already the first data byte, so one fewer
            // remains to skip than below.
            in.Skip(running >= 0xC0 && running < 0xE0 ? 0 : 1);
            status = running;
        } else if (status < 0xF0) {
            running = status;
            in.Skip(status >= 0xC0 && status < 0xE0 ? 1 : 2);
        } else if (status == 0xFF) {
            running = 0;
            const uint8_t type = in.U8();
            const uint32_t len = in.VarLen();
            if (type == 0x51 && len == 3) {
                // Keyed by absolute tick and shared by all tracks; for two changes on one tick,
                // the later read wins.
                tempo[tick] = in.Be(3);
            } else {
                in.Skip(len);
            }
            if (type == 0x2F) break;
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            in.Skip(in.VarLen());
        } else {
            return false;
        }
    }
    lastTick = tick;
    return in.ok();
}

}  // namespace

double MidiFileSeconds(const uint8_t* data, size_t size) {
    if (!data) return -1.0;
    Reader in(data, size);
    if (!in.Tag("MThd") || in.Be(4) != 6) return -1.0;
    in.Be(2);  // format: the timing reads the same for all three
    const uint32_t tracks = in.Be(2);
    const uint32_t division = in.Be(2);
    // A set top bit marks SMPTE timing, which has no ticks per quarter; zero would divide by zero
    // below.
    if (!in.ok() || division == 0 || division >= 0x8000) return -1.0;

    std::map<uint32_t, uint32_t> tempo;
    uint32_t lastTick = 0;
    for (uint32_t t = 0; t < tracks; ++t) {
        if (!in.Tag("MTrk")) return -1.0;
        const uint32_t length = in.Be(4);
        const uint8_t* body = in.Here();
        // Skipping first proves the whole body is present, so the track's own Reader below stays
        // within the data.
        in.Skip(length);
        if (!in.ok()) return -1.0;
        uint32_t trackEnd = 0;
        if (!ReadTrack(Reader(body, length), tempo, trackEnd)) return -1.0;
        lastTick = std::max(lastTick, trackEnd);
    }

    double seconds = 0.0;
    uint32_t tick = 0;
    uint32_t micros = DefaultMicrosPerQuarter;
    // Each stretch is timed at the tempo before the change. With division 480, a change to 250000
    // at tick 960 and the end at 1920, that is 1.0 s here plus 0.5 s in the return.
    for (const auto& [at, value] : tempo) {
        if (at >= lastTick) break;
        seconds += double(at - tick) * micros / 1e6 / division;
        tick = at;
        micros = value;
    }
    return seconds + double(lastTick - tick) * micros / 1e6 / division;
}

// For 1.5 s at rate 44100 this turns true at 66150 frames.
bool PlayedPastLastEvent(double seconds, int64_t played, int rate) {
    return seconds >= 0 && double(played) >= seconds * rate;
}

}  // namespace vplat
