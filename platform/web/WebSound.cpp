// The effects through WebAudio: each wave decoded once when loaded, and one
// source at a time per channel, stopped and started from the beginning as
// the sound component asks.  Until the player's first key press the page's
// audio is held by the browser; what is started before then stays silent.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "os/FileRead.h"
#include "HostMessages.h"
#include "HostOptions.h"
#include "WebLocal.h"

EM_JS(int, vantorel_audio_open, (double gain), { return Module.vantorelPage.audioOpen(gain); });
EM_JS(void, vantorel_wave_load, (int handle, const uint8_t* bytes, int length), {
    Module.vantorelPage.waveLoad(handle, HEAPU8.slice(bytes, bytes + length).buffer);
});
EM_JS(void, vantorel_wave_free, (int handle), { Module.vantorelPage.waveFree(handle); });
EM_JS(void, vantorel_channel_stop, (int channel), { Module.vantorelPage.channelStop(channel); });
EM_JS(void, vantorel_channel_play, (int channel, int handle), {
    Module.vantorelPage.channelPlay(channel, handle);
});
EM_JS(void, vantorel_audio_pause, (int paused), { Module.vantorelPage.audioPause(paused); });
EM_JS(void, vantorel_set_volumes, (double effects, double music), {
    Module.vantorelPage.setVolumes(effects, music);
});

namespace vplat::web {
namespace {

constexpr int ChannelCount = 15;

class WebAudio final : public Audio {
public:
    bool DevicePresent() override {
        if (!looked_) {
            looked_ = true;
            const HostOptions& o = Options();
            present_ = vantorel_audio_open(o.mute ? 0.0 : o.effectsVolume / 100.0) != 0;
            if (!present_) {
                std::fprintf(stderr, "vantorel: this browser has no WebAudio; playing silently\n");
                Messages().Post("NO SOUND DEVICE: PLAYING SILENTLY");
            }
        }
        return present_;
    }
    int LoadWave(const char* path) override {
        if (!DevicePresent()) return -1;
        // Read whole by the checked reader, as on the desktop; the browser
        // decodes its own copy.
        const FileContents file = ReadWholeFile(path, FileKind::Wave);
        if (file.status != ReadStatus::Read) {
            std::fprintf(stderr, "vantorel: cannot load sound %s; that sound stays silent\n",
                         FailureText(file).c_str());
            return -1;
        }
        const int handle = next_++;
        vantorel_wave_load(handle, file.bytes.data(), int(file.bytes.size()));
        return handle;
    }
    void FreeWave(int handle) override {
        if (present_) vantorel_wave_free(handle);
    }
    void Stop(int channel) override {
        if (present_ && channel >= 0 && channel < ChannelCount) vantorel_channel_stop(channel);
    }
    void PlayFromStart(int channel, int handle) override {
        if (present_ && handle >= 0 && channel >= 0 && channel < ChannelCount)
            vantorel_channel_play(channel, handle);
    }
    void SetPaused(bool paused) override {
        if (present_) vantorel_audio_pause(paused ? 1 : 0);
    }
    // The effects' gain and the tune's element volume, heard at once.
    void ApplyVolumes() override {
        const HostOptions& o = Options();
        vantorel_set_volumes(o.mute ? 0.0 : o.effectsVolume / 100.0, o.mute ? 0.0 : o.musicVolume / 100.0);
    }

private:
    bool looked_ = false, present_ = false;
    int next_ = 0;
};

WebAudio theAudio;

}  // namespace

Audio& TheAudio() { return theAudio; }

}  // namespace vplat::web
