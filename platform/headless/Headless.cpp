// The headless back end: a clock that moves only when read, a window that
// shows nothing (the picture stays in the display's back buffer), silent
// channels that record what was started, and the pad played from the input
// script.
#include "Headless.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "os/FileRead.h"

namespace vplat {

namespace {

class HClock : public Clock {
public:
    explicit HClock(HeadlessBackend& b) : b_(b) {}
    uint32_t Milliseconds() override { return b_.ClockRead(); }
private:
    HeadlessBackend& b_;
};

class HVideo : public Video {
public:
    explicit HVideo(HeadlessBackend& b) : b_(b) {}
    bool Open(const char*, int, int, char*, size_t) override { return true; }
    void Close() override {}
    // The runner reads the back buffer itself after each frame.
    void Present(const uint32_t*, int, int, const RowStamps&) override {}
    void SetFullScreen(bool) override {}
    void SetClientSize(int, int) override {}
    void HideCursor() override {}
    bool PollEvent(Event& ev) override { return b_.PollEvent(ev); }
    bool PictureWanted() override { return b_.PictureWanted(); }
private:
    HeadlessBackend& b_;
};

class HInput : public Input {
public:
    explicit HInput(HeadlessBackend& b) : b_(b) {}
    void BeginPoll() override { b_.BeginPoll(); }
    bool ReadKeyboard(bool* down) override { return b_.ReadKeyboard(down); }
    bool JoystickPresent() override { return b_.JoystickPresent(); }
    bool ReadJoystick(JoystickState& st) override { return b_.ReadJoystick(st); }
private:
    HeadlessBackend& b_;
};

// A device that accepts everything and plays nothing; the files are still
// read, so a broken one is reported just as with real sound.
class HAudio : public Audio {
public:
    explicit HAudio(HeadlessBackend& b) : b_(b) {}
    bool DevicePresent() override { return true; }
    int LoadWave(const char* path) override {
        const FileContents file = ReadWholeFile(path, FileKind::Wave);
        const char* why = nullptr;
        if (file.status != ReadStatus::Read)
            why = file.reason.c_str();
        else if (file.bytes.size() < 12 || std::memcmp(file.bytes.data(), "RIFF", 4) != 0 ||
                 std::memcmp(file.bytes.data() + 8, "WAVE", 4) != 0)
            why = "not a RIFF WAVE file";
        if (why) {
            std::fprintf(stderr, "vantorel: cannot load sound %s: %s; that sound stays silent\n",
                         file.fullPath.c_str(), why);
            return -1;
        }
        b_.WaveLoaded(next_, path);
        return next_++;
    }
    void FreeWave(int) override {}
    // A start is always a stop followed by a play from the start; the stop
    // marks it, whether or not the channel has a sound.
    void Stop(int channel) override { b_.ChannelStopped(channel); }
    void PlayFromStart(int channel, int handle) override { b_.ChannelPlayed(channel, handle); }
private:
    HeadlessBackend& b_;
    int next_ = 0;
};

// No MIDI device: every command fails.
class HMusic : public Music {
public:
    bool Open(const char*) override { return false; }
    bool Play() override { return false; }
    bool Rewind() override { return false; }
    bool Status(char*, size_t) override { return false; }
};

struct Installed {
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<HClock> clock;
    std::unique_ptr<HVideo> video;
    std::unique_ptr<HInput> input;
    std::unique_ptr<HAudio> audio;
    std::unique_ptr<HMusic> music;
};
Installed installed;

}  // namespace

HeadlessBackend& InstallHeadlessBackend(const Script& script) {
    installed.backend = std::make_unique<HeadlessBackend>(script);
    HeadlessBackend& b = *installed.backend;
    installed.clock = std::make_unique<HClock>(b);
    installed.video = std::make_unique<HVideo>(b);
    installed.input = std::make_unique<HInput>(b);
    installed.audio = std::make_unique<HAudio>(b);
    installed.music = std::make_unique<HMusic>();
    Backend ifs;
    ifs.clock = installed.clock.get();
    ifs.video = installed.video.get();
    ifs.input = installed.input.get();
    ifs.audio = installed.audio.get();
    ifs.music = installed.music.get();
    SetBackend(ifs);
    return b;
}

HeadlessBackend::HeadlessBackend(const Script& script) : script_(script) {}

void HeadlessBackend::ChannelStopped(int channel) {
    if (channel >= 0 && channel < 32) started_[channel] = true;
}

void HeadlessBackend::WaveLoaded(int handle, const char* path) {
    if (handle < 0) return;
    if (wavePaths_.size() <= static_cast<size_t>(handle)) wavePaths_.resize(handle + 1);
    wavePaths_[handle] = path;
}

void HeadlessBackend::ChannelPlayed(int channel, int handle) {
    if (channel >= 0 && channel < 32) channelHandle_[channel] = handle + 1;
}

const char* HeadlessBackend::WaveOnChannel(int channel) const {
    if (channel < 0 || channel >= 32) return "";
    const int h = channelHandle_[channel] - 1;
    return h >= 0 && static_cast<size_t>(h) < wavePaths_.size() ? wavePaths_[h].c_str() : "";
}

int HeadlessBackend::TakeStartedChannels(int out[32]) {
    int n = 0;
    for (int c = 0; c < 32; ++c)
        if (started_[c]) {
            out[n++] = c;
            started_[c] = false;
        }
    return n;
}


}  // namespace vplat
