// The recorder between the back end and the game: every poll's keys and
// pad as script lines, the games' entries and the stored states.  See
// Recorder.h.
#include "Recorder.h"

#include <cstring>

#include "Application.h"
#include "DDIDEX.h"
#include "KeyNames.h"
#include "StateHash.h"
#include "SyokikaUnit.h"
#include "sprsystem.h"
#include "template.h"

namespace replay {

namespace {

constexpr int PadShift = 19, StickXShift = 23, StickYShift = 25;
constexpr uint32_t KeyMask = (1u << PadShift) - 1;
constexpr vplat::Key EventKeys[2] = {vplat::KeyEsc, vplat::KeyF5};

// 0 inside the dead zone, 1 left or up, 2 right or down: all the game reads.
uint32_t StickSide(int32_t raw) {
    static const vplat::TDDIDEX pad;
    const int32_t v = pad.ApplyDeadZone(raw);
    return v < 0 ? 1 : v > 0 ? 2 : 0;
}

int EventKeyOf(int vk) {
    if (vk == vplat::VK_ESCAPE) return 0;
    if (vk == vplat::VK_F5) return 1;
    return -1;
}

}  // namespace

class Recorder::WrappedInput final : public vplat::Input {
public:
    WrappedInput(Recorder& r, vplat::Input& inner) : r_(r), inner_(inner) {}
    void BeginPoll() override { r_.BeginPoll(); }
    bool ReadKeyboard(bool* down) override { return r_.ReadKeyboard(down); }
    bool JoystickPresent() override { return inner_.JoystickPresent(); }
    bool ReadJoystick(vplat::JoystickState& st) override { return r_.ReadJoystick(st); }
    bool TakePauseRequest() override { return inner_.TakePauseRequest(); }
    void ApplyBindings() override { inner_.ApplyBindings(); }

private:
    Recorder& r_;
    vplat::Input& inner_;
};

class Recorder::WrappedVideo final : public vplat::Video {
public:
    WrappedVideo(Recorder& r, vplat::Video& inner) : r_(r), inner_(inner) {}
    bool Open(const char* caption, int w, int h, char* why, size_t len) override {
        return inner_.Open(caption, w, h, why, len);
    }
    void Close() override { inner_.Close(); }
    void Present(const uint32_t* pixels, int w, int h, const vplat::RowStamps& rows) override {
        inner_.Present(pixels, w, h, rows);
    }
    void SetFullScreen(bool on) override { inner_.SetFullScreen(on); }
    void SetClientSize(int w, int h) override { inner_.SetClientSize(w, h); }
    void HideCursor() override { inner_.HideCursor(); }
    bool PollEvent(vplat::Event& ev) override { return r_.PollEvent(ev); }
    bool WaitEvent(vplat::Event& ev, int timeoutMs) override { return r_.WaitEvent(ev, timeoutMs); }
    void ShowPaused() override { inner_.ShowPaused(); }
    const uint32_t* LastPicture(int& w, int& h) override { return inner_.LastPicture(w, h); }
    void SetOverlay(const uint32_t* argb, int w, int h) override { inner_.SetOverlay(argb, w, h); }
    void PushEvent(int vk) override { inner_.PushEvent(vk); }
    void ApplyOptions() override { inner_.ApplyOptions(); }
    bool PictureWanted() override { return inner_.PictureWanted(); }

private:
    Recorder& r_;
    vplat::Video& inner_;
};

Recorder::Recorder(RecordLimits limits) : limits_(limits), games_(limits.games) {}
Recorder::~Recorder() = default;

void Recorder::Attach(vplat::Backend& backend, const std::string& started) {
    runs_.reset(new Run[limits_.runs]);
    hashes_.reset(new Checkpoint[limits_.frames / HashInterval + 1]);
    started_ = started;
    innerInput_ = backend.input;
    innerVideo_ = backend.video;
    input_ = std::make_unique<WrappedInput>(*this, *backend.input);
    video_ = std::make_unique<WrappedVideo>(*this, *backend.video);
    backend.input = input_.get();
    backend.video = video_.get();
}

// ---- input ----

void Recorder::BeginPoll() {
    if (pollOpen_) Commit();
    innerInput_->BeginPoll();
    pollOpen_ = true;
    keyboardRead_ = false;
    keyBits_ = padBits_ = 0;
}

bool Recorder::ReadKeyboard(bool* down) {
    if (!innerInput_->ReadKeyboard(down)) return false;
    // Held on only while the window has kept it down since it was taken.
    for (int i = 0; i < 2; ++i) {
        bool& key = down[EventKeys[i]];
        rawNow_[i] = key;
        key = pressed_[i] || (key && down_[i] && rawBefore_[i]);
    }
    keyBits_ = 0;
    for (int k = 0; k < vplat::KeyCount; ++k)
        if (down[k]) keyBits_ |= 1u << k;
    keyboardRead_ = true;
    return true;
}

bool Recorder::ReadJoystick(vplat::JoystickState& st) {
    if (!innerInput_->ReadJoystick(st)) return false;
    padBits_ = StickSide(st.axis[0]) << StickXShift | StickSide(st.axis[1]) << StickYShift;
    for (int n = 0; n < 4; ++n)
        if (st.button[n] >= 128) padBits_ |= 1u << (PadShift + n);
    return true;
}

// The poll is whole: record it and queue the key-downs it makes.
void Recorder::Commit() {
    pollOpen_ = false;
    const uint32_t keys = keyboardRead_ ? keyBits_ : 0;
    for (int i = 0; i < 2; ++i) {
        down_[i] = (keys >> EventKeys[i]) & 1;
        rawBefore_[i] = keyboardRead_ && rawNow_[i];
        pressed_[i] = false;
    }
    queueHead_ = queueTail_ = 0;
    for (const KeyName& k : KeyNames) {
        const bool newlyDown = (keys >> k.key & 1) && !(previousKeys_ >> k.key & 1);
        if (newlyDown) queue_[queueTail_++] = vplat::Event{vplat::Event::KeyDown, k.vk};
    }
    pausedF5Shown_ = false;
    previousKeys_ = keys;
    if (!stopped_) Append(keys | padBits_);
    if (polls_ == 1) StartUpDone();
}

void Recorder::Append(uint32_t bits) {
    ++polls_;
    if (runCount_ > 0 && runs_[runCount_ - 1].bits == bits &&
        runs_[runCount_ - 1].count < MaxRunLength) {
        ++runs_[runCount_ - 1].count;
        return;
    }
    runs_[runCount_++] = Run{1, bits};
}

bool Recorder::PollEvent(vplat::Event& ev) {
    if (pollOpen_) Commit();
    if (queueHead_ < queueTail_) {
        ev = queue_[queueHead_++];
        return true;
    }
    if (closed_) return false;  // nothing follows the close
    while (innerVideo_->PollEvent(ev))
        if (PassOn(ev)) return true;
    return false;
}

bool Recorder::WaitEvent(vplat::Event& ev, int timeoutMs) {
    if (queueHead_ < queueTail_ || closed_) return PollEvent(ev);
    return innerVideo_->WaitEvent(ev, timeoutMs) && PassOn(ev);
}

// Whether an event of the window goes on to the application now.  The
// key-downs of Esc and F5 are taken at the next poll instead.  While the
// host is paused no frame runs: Esc goes on to end the pause (and reaches
// nothing else), and F5 goes on at once, written into the last poll
// (TakePausedF5).
bool Recorder::PassOn(const vplat::Event& ev) {
    if (ev.type == vplat::Event::Quit) {
        closed_ = true;  // right after the poll just taken
        return true;
    }
    const int key = ev.type == vplat::Event::KeyDown ? EventKeyOf(ev.vk) : -1;
    if (key < 0) return true;  // the game ignores every other key
    if (vplat::Application.Paused()) return key == 0 || TakePausedF5();
    pressed_[key] = true;
    return false;
}

// An F5 while paused changes the window at once, and the game with it,
// between the frame that was polled last and the next one: just where a
// key-down of the last poll reaches the game.  So the last poll shows F5
// down after an odd number of them and up after an even one, and the
// replay makes the same changes at the same place, however many there
// were.  When that poll had F5 down of its own (held, or pressed before
// the pause) no key-down could be written there, and the F5 is not
// handed on: the window stays as it is, as the replay will.
bool Recorder::TakePausedF5() {
    if (pollOpen_) Commit();
    if (stopped_) return true;  // nothing more is recorded
    const uint32_t f5 = 1u << vplat::KeyF5;
    const bool shown = previousKeys_ & f5;
    if ((shown && !pausedF5Shown_) || runCount_ == 0 || runCount_ >= limits_.runs - 1) return false;
    pausedF5Shown_ = !shown;
    RewriteLastPoll(previousKeys_ ^ f5);
    return true;
}

// The last poll recorded, with other keys.
void Recorder::RewriteLastPoll(uint32_t keys) {
    Run& last = runs_[runCount_ - 1];
    const uint32_t bits = (last.bits & ~KeyMask) | keys;
    if (last.count > 1) {
        --last.count;
        runs_[runCount_++] = Run{1, bits};
    } else {
        last.bits = bits;
    }
    if (runCount_ >= 2) {
        Run& before = runs_[runCount_ - 2];
        if (before.bits == runs_[runCount_ - 1].bits && before.count < MaxRunLength) {
            ++before.count;
            --runCount_;
        }
    }
    previousKeys_ = keys;
    down_[1] = (keys >> EventKeys[1]) & 1;
}

// ---- frames ----

void Recorder::StartUpDone() {
    std::memcpy(ranking_, RankingTable, sizeof ranking_);
    hashes_[hashCount_++] = Checkpoint{0, HashState()};
}

void Recorder::AfterFrame() {
    if (stopped_) return;
    const int64_t frame = FrameCount;
    if (frame % HashInterval == 0) hashes_[hashCount_++] = Checkpoint{frame, HashState()};
    games_.AfterFrame(frame);
    // The last game the index has room for is recorded to its end.
    if (frame >= limits_.frames || runCount_ >= limits_.runs - 1 || games_.Full()) Stop(frame);
    if ((games_.GameEnded() || games_.EntryMade()) && onSaveDue) onSaveDue();
}

// The recording is full: it ends here, and the game plays on unrecorded.
void Recorder::Stop(int64_t frame) {
    stopped_ = cut_ = true;
    final_ = Checkpoint{frame, HashState()};
}

void Recorder::Finish() {
    if (pollOpen_) Commit();
    if (!stopped_) final_ = Checkpoint{FrameCount, HashState()};
    stopped_ = finished_ = true;
}

// ---- the text ----

void Recorder::WriteScript(std::string& out) const {
    for (int64_t i = 0; i < runCount_; ++i) {
        const Run& r = runs_[i];
        out += std::to_string(r.count);
        out += ' ';
        const size_t start = out.size();
        auto token = [&](const char* t) {
            if (out.size() > start) out += '+';
            out += t;
        };
        for (const KeyName& k : KeyNames)
            if (r.bits >> k.key & 1) token(k.name);
        static const char* const buttons[4] = {"J0", "J1", "J2", "J3"};
        for (int n = 0; n < 4; ++n)
            if (r.bits >> (PadShift + n) & 1) token(buttons[n]);
        static const char* const sides[2][3] = {{"", "JX=-32767", "JX=32767"},
                                                {"", "JY=-32767", "JY=32767"}};
        for (int axis = 0; axis < 2; ++axis)
            if (const uint32_t side = r.bits >> (axis ? StickYShift : StickXShift) & 3)
                token(sides[axis][side]);
        if (out.size() == start) out += '-';
        out += '\n';
    }
    if (closed_ && finished_ && !cut_) out += "close\n";
}

std::string Recorder::Text() const {
    ReplayHeader h;
    h.gameVersion = GameVersion();
    h.started = started_;
    h.cut = cut_;
    h.final = stopped_ ? final_ : Checkpoint{FrameCount, HashState()};
    h.frames = h.final.frame;
    std::memcpy(h.ranking, ranking_, sizeof ranking_);
    h.games.assign(games_.begin(), games_.end());
    for (int64_t i = 0; i < hashCount_; ++i)
        if (hashes_[i].frame <= h.final.frame) h.hashes.push_back(hashes_[i]);
    std::string out;
    WriteHeader(h, out);
    WriteScript(out);
    return out;
}

}  // namespace replay
