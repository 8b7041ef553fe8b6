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

private:
    Recorder& r_;
    vplat::Video& inner_;
};

Recorder::Recorder(RecordLimits limits) : limits_(limits) {}
Recorder::~Recorder() = default;

void Recorder::Attach(vplat::Backend& backend, const std::string& started) {
    runs_.reset(new Run[limits_.runs]);
    hashes_.reset(new Checkpoint[limits_.frames / HashInterval + 1]);
    games_.reset(new GameEntry[limits_.games]);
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
        const bool given = k.key == EventKeys[1] && handedOn_[1];
        if (newlyDown && !given) queue_[queueTail_++] = vplat::Event{vplat::Event::KeyDown, k.vk};
    }
    handedOn_[0] = handedOn_[1] = false;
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
// host is paused no frame runs, so nothing the game sees depends on when
// before the next poll a key-down comes: Esc goes on to end the pause, and
// F5 goes on at once (to change the window now) and is written at the next
// poll without being handed on again there.
bool Recorder::PassOn(const vplat::Event& ev) {
    if (ev.type == vplat::Event::Quit) {
        closed_ = true;  // right after the poll just taken
        return true;
    }
    const int key = ev.type == vplat::Event::KeyDown ? EventKeyOf(ev.vk) : -1;
    if (key < 0) return true;  // the game ignores every other key
    if (vplat::Application.Paused()) {
        // Each F5 of the pause changed the window and the game's flag at
        // once; the poll after it can write one press or none, so it
        // writes the one press that leaves the flag as the pause left it
        // (two F5s in one pause, as the menu's full screen on and off, are
        // none).
        if (key == 1) {
            pressed_[key] = !(handedOn_[key] && pressed_[key]);
            handedOn_[key] = true;
        }
        return true;
    }
    pressed_[key] = true;
    return false;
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
    const bool ended = inGame_;
    TrackGames(frame);
    // The last game the index has room for is recorded to its end.
    if (frame >= limits_.frames || runCount_ >= limits_.runs - 1 ||
        (gameCount_ >= limits_.games && !inGame_))
        Stop(frame);
    if (ended && !inGame_ && onGameOver) onGameOver();
}

void Recorder::TrackGames(int64_t frame) {
    if (GameState == StateWeaponSelect && previousState_ != StateWeaponSelect)
        selectEntered_ = frame;
    if (GameState == StatePlay && !inGame_) {
        GameEntry& g = games_[gameCount_++];
        g = GameEntry{};
        g.first = selectEntered_;
        g.stage = StartStage + 1;
        g.weapon = Weapon;
        inGame_ = true;
    }
    if (inGame_) {
        GameEntry& g = games_[gameCount_ - 1];
        g.last = frame;
        g.score = Score;
        g.place = RankInPlace;
        if (GameState != StatePlay) {
            g.over = true;
            inGame_ = false;
        }
    }
    previousState_ = GameState;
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
    h.games.assign(games_.get(), games_.get() + gameCount_);
    for (int64_t i = 0; i < hashCount_; ++i)
        if (hashes_[i].frame <= h.final.frame) h.hashes.push_back(hashes_[i]);
    std::string out;
    WriteHeader(h, out);
    WriteScript(out);
    return out;
}

}  // namespace replay
