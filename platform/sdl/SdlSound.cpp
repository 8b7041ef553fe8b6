// Sound effects through SDL_mixer: 15 numbered channels, each playing one
// loaded wave once from its start.  Without a sound device nothing is ever
// handed to the mixer and the game plays silently.
#include <cstdio>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "os/FileRead.h"
#include "HostMessages.h"
#include "HostOptions.h"
#include "SdlLocal.h"

namespace vplat::sdl {
namespace {

constexpr int ChannelCount = 15;

bool deviceOpen = false;
bool audioSubsystem = false;

void SetVolumes();

class SdlAudio final : public Audio {
public:
    bool DevicePresent() override { return deviceOpen; }
    int LoadWave(const char* path) override;
    void FreeWave(int handle) override;
    void Stop(int channel) override;
    void PlayFromStart(int channel, int handle) override;
    void SetPaused(bool paused) override {
        if (!deviceOpen) return;
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }
    void ApplyVolumes() override {
        if (deviceOpen) SetVolumes();
    }
    void FreeAll();

private:
    Mix_Chunk* Chunk(int handle) const {
        return handle >= 0 && size_t(handle) < waves_.size() ? waves_[handle] : nullptr;
    }
    std::vector<Mix_Chunk*> waves_;  // handle = index; freed entries stay null
};

SdlAudio theAudio;

bool ValidChannel(int channel) { return channel >= 0 && channel < ChannelCount; }

int SdlAudio::LoadWave(const char* path) {
    if (!deviceOpen) return -1;
    // Read whole by the checked reader, so that a pipe or device in place
    // of a wave cannot hang start-up; the mixer decodes from memory.
    FileContents file = ReadWholeFile(path, FileKind::Wave);
    if (file.status != ReadStatus::Read) {
        std::fprintf(stderr, "vantorel: cannot load sound %s; that sound stays silent\n",
                     FailureText(file).c_str());
        return -1;
    }
    SDL_RWops* memory = SDL_RWFromConstMem(file.bytes.data(), int(file.bytes.size()));
    Mix_Chunk* chunk = memory ? Mix_LoadWAV_RW(memory, 1) : nullptr;
    if (!chunk) {
        std::fprintf(stderr, "vantorel: cannot load sound %s: %s; that sound stays silent\n",
                     file.fullPath.c_str(), Mix_GetError());
        return -1;
    }
    waves_.push_back(chunk);
    return int(waves_.size()) - 1;
}

void SdlAudio::FreeWave(int handle) {
    if (Mix_Chunk* chunk = Chunk(handle)) {
        Mix_FreeChunk(chunk);  // also halts every channel still playing it
        waves_[handle] = nullptr;
    }
}

void SdlAudio::FreeAll() {
    for (size_t i = 0; i < waves_.size(); ++i) FreeWave(int(i));
    waves_.clear();
}

void SdlAudio::Stop(int channel) {
    if (deviceOpen && ValidChannel(channel)) Mix_HaltChannel(channel);
}

void SdlAudio::PlayFromStart(int channel, int handle) {
    Mix_Chunk* chunk = Chunk(handle);
    if (deviceOpen && chunk && ValidChannel(channel)) Mix_PlayChannel(channel, chunk, 0);
}

// The player's volumes (0..100, or nothing when muted) on SDL_mixer's
// scale.  Set once: the mixer keeps a channel's volume across restarts and
// the music volume across tunes.
void SetVolumes() {
    const HostOptions& o = Options();
    const auto level = [&o](int volume) { return o.mute ? 0 : volume * MIX_MAX_VOLUME / 100; };
    Mix_Volume(-1, level(o.effectsVolume));
    Mix_VolumeMusic(level(o.musicVolume));
}

void Silent(const char* why) {
    std::fprintf(stderr, "vantorel: no sound device (%s); playing silently\n", why);
    Messages().Post("NO SOUND DEVICE: PLAYING SILENTLY");
}

}  // namespace

bool OpenAudioDevice() {
    std::string why;
    {
        QuietStderr quiet;
        audioSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!audioSubsystem) why = SDL_GetError();
        else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) why = Mix_GetError();
    }
    if (!why.empty()) {
        Silent(why.c_str());
        if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem = false;
        return false;
    }
    Mix_AllocateChannels(ChannelCount);
    SetVolumes();
    deviceOpen = true;
    return true;
}

void CloseAudioDevice() {
    theAudio.FreeAll();
    if (deviceOpen) {
        Mix_CloseAudio();
        Mix_Quit();  // unloads the music players the tune may have loaded
    }
    if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
    audioSubsystem = false;
}

bool AudioDeviceOpen() { return deviceOpen; }
Audio& TheAudio() { return theAudio; }

}  // namespace vplat::sdl
