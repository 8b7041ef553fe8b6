// The MIDI tune through SDL_mixer's FluidSynth player, with a General MIDI
// soundfont from the system.  Without a sound device or a soundfont every
// call fails, which the music component takes as "no music".
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "../HostOptions.h"
#include "../SoundFonts.h"
#include "FileRead.h"
#include "i_local.h"

namespace vplat::sdl {
namespace {

bool soundFontSet = false;

class SdlMusic final : public Music {
public:
    bool Open(const char* path) override;
    bool Play() override;
    // Play always starts the tune from its beginning.
    bool Rewind() override { return tune_ != nullptr; }
    bool Status(char* mode, size_t len) override;
    void SetPaused(bool paused) override {
        if (!tune_) return;
        if (paused) Mix_PauseMusic();
        else Mix_ResumeMusic();
    }
    void Free() {
        if (tune_) {
            Mix_HaltMusic();
            Mix_FreeMusic(tune_);
        }
        tune_ = nullptr;
        tuneBytes_.clear();
    }

private:
    // A damaged file may load and still be refused by the synthesiser each
    // time it starts (saying so on stderr every time); a tune never seen
    // playing after a few starts is given up, with one line.
    static constexpr int kStartsBeforeGivingUp = 3;
    Mix_Music* tune_ = nullptr;
    std::vector<uint8_t> tuneBytes_;  // what tune_ plays from
    bool everPlayed_ = false;
    bool gaveUp_ = false;
    int unheardStarts_ = 0;
};

SdlMusic theMusic;

bool SdlMusic::Open(const char* path) {
    if (!soundFontSet) return false;
    Free();
    everPlayed_ = gaveUp_ = false;
    unheardStarts_ = 0;
    // Read whole by the checked reader (a folder or a pipe here once
    // crashed or hung the mixer); the mixer plays from our copy in memory,
    // which must live as long as the tune.
    FileContents file = ReadWholeFile(path, FileKind::Tune);
    if (file.status != ReadStatus::Read) {
        std::fprintf(stderr, "vantorel: cannot load music %s; no music\n", FailureText(file).c_str());
        return false;
    }
    tuneBytes_ = std::move(file.bytes);
    SDL_RWops* memory = SDL_RWFromConstMem(tuneBytes_.data(), int(tuneBytes_.size()));
    tune_ = memory ? Mix_LoadMUS_RW(memory, 1) : nullptr;
    if (!tune_) {
        std::fprintf(stderr, "vantorel: cannot load music %s: %s\n", file.fullPath.c_str(),
                     Mix_GetError());
        tuneBytes_.clear();
    }
    return tune_ != nullptr;
}

bool SdlMusic::Play() {
    if (!tune_ || gaveUp_) return false;
    if (!everPlayed_ && unheardStarts_ == kStartsBeforeGivingUp) {
        gaveUp_ = true;
        std::fprintf(stderr, "vantorel: the music cannot be played; going on without it\n");
        return false;
    }
    if (!everPlayed_) ++unheardStarts_;
    return Mix_PlayMusic(tune_, 1) == 0;
}

bool SdlMusic::Status(char* mode, size_t len) {
    if (!tune_ || !mode || len == 0) return false;
    const bool playing = Mix_PlayingMusic() != 0;
    if (playing) everPlayed_ = true;
    std::snprintf(mode, len, "%s", playing ? "playing" : "stopped");
    return true;
}

}  // namespace

bool SetUpMusic() {
    soundFontSet = false;
    if (!AudioDeviceOpen()) return false;
    std::string why;
    const std::string font = FindSoundFont(Options().soundFont, why);
    if (!why.empty()) std::fprintf(stderr, "vantorel: %s\n", why.c_str());
    if (!font.empty()) {
        // Named explicitly: otherwise FluidSynth takes whatever the system's
        // default is, and the tune sounds different from machine to machine.
        Mix_Init(MIX_INIT_MID);
        soundFontSet = Mix_SetSoundFonts(font.c_str()) != 0;
        if (soundFontSet) return true;
    }
    std::fprintf(stderr, "vantorel: no MIDI soundfont found; no music\n");
    return false;
}

void ShutDownMusic() {
    theMusic.Free();
    soundFontSet = false;
}

Music& TheMusic() { return theMusic; }

}  // namespace vplat::sdl
