// The MIDI tune through SDL_mixer's FluidSynth player, with a General MIDI
// soundfont from the system.  Without a sound device or a soundfont every
// call fails, which the music component takes as "no music".
//
// The synthesiser goes on "playing" for seconds after the file's last event
// while its voices ring out; the once-a-second poll would then leave a long
// hole before the restart.  So the tune counts as stopped once the mixer has
// played as much audio as the file lasts (time paused not counted).
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "../HostOptions.h"
#include "../MidiLength.h"
#include "../SoundFonts.h"
#include "os/FileRead.h"
#include "SdlLocal.h"

namespace vplat::sdl {
namespace {

bool soundFontSet = false;

// FluidSynth loads a soundfont with OpenMP, whose workers (one per core)
// then spin between its parallel steps: at start-up that was a third of the
// program's CPU and delayed the first picture.  OpenMP read its thread
// count when it was loaded, with the program, so the setting is made
// through its call, which FluidSynth brought in; a count the player set
// in OMP_NUM_THREADS is left alone.
void OneSynthesiserThread() {
    if (std::getenv("OMP_NUM_THREADS")) return;
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

// Audio frames the mixer has produced while the tune was started and not
// paused; written by the audio thread, read by the poll.
std::atomic<bool> tuneStarted{false};
std::atomic<long long> tuneFrames{0};
int mixerRate = 44100;
int bytesPerFrame = 4;
bool clockRegistered = false;

void SDLCALL CountTuneFrames(int, void*, int len, void*) {
    if (tuneStarted.load(std::memory_order_relaxed) && !Mix_PausedMusic())
        tuneFrames.fetch_add(len / bytesPerFrame, std::memory_order_relaxed);
}

void RegisterTuneClock() {
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&mixerRate, &format, &channels) == 0) return;
    bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    clockRegistered = Mix_RegisterEffect(MIX_CHANNEL_POST, CountTuneFrames, nullptr, nullptr) != 0;
}

void UnregisterTuneClock() {
    if (clockRegistered) Mix_UnregisterEffect(MIX_CHANNEL_POST, CountTuneFrames);
    clockRegistered = false;
}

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
        tuneStarted = false;
    }

private:
    // A damaged file may load and still be refused by the synthesiser each
    // time it starts (saying so on stderr every time); a tune never seen
    // playing after a few starts is given up, with one line.
    static constexpr int StartsBeforeGivingUp = 3;
    bool PastLastEvent() const { return PlayedPastLastEvent(seconds_, tuneFrames.load(), mixerRate); }
    Mix_Music* tune_ = nullptr;
    std::vector<uint8_t> tuneBytes_;  // what tune_ plays from
    // The file's length; negative when it cannot be timed, and the
    // synthesiser's own answer is then the only one.
    double seconds_ = -1.0;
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
    seconds_ = tune_ ? MidiFileSeconds(tuneBytes_.data(), tuneBytes_.size()) : -1.0;
    return tune_ != nullptr;
}

bool SdlMusic::Play() {
    if (!tune_ || gaveUp_) return false;
    if (!everPlayed_ && unheardStarts_ == StartsBeforeGivingUp) {
        gaveUp_ = true;
        std::fprintf(stderr, "vantorel: the music cannot be played; going on without it\n");
        return false;
    }
    if (!everPlayed_) ++unheardStarts_;
    // The clock restarts with the tune; the audio thread may miscount the
    // one buffer it is mixing meanwhile (23 ms), which the tail covers.
    tuneStarted = false;
    tuneFrames = 0;
    const bool ok = Mix_PlayMusic(tune_, 1) == 0;
    tuneStarted = ok;
    return ok;
}

bool SdlMusic::Status(char* mode, size_t len) {
    if (!tune_ || !mode || len == 0) return false;
    const bool sounding = Mix_PlayingMusic() != 0;
    if (sounding) everPlayed_ = true;
    const bool playing = sounding && !PastLastEvent();
    std::snprintf(mode, len, "%s", playing ? "playing" : "stopped");
    return true;
}

}  // namespace

bool SetUpMusic() {
    soundFontSet = false;
    if (!AudioDeviceOpen()) return false;
    std::vector<std::string> complaints;
    const std::string font = FindSoundFont(Options().soundFont, complaints);
    for (const std::string& line : complaints) std::fprintf(stderr, "vantorel: %s\n", line.c_str());
    if (!font.empty()) {
        // Named explicitly: otherwise FluidSynth takes whatever the system's
        // default is, and the tune sounds different from machine to machine.
        Mix_Init(MIX_INIT_MID);
        OneSynthesiserThread();
        soundFontSet = Mix_SetSoundFonts(font.c_str()) != 0;
        if (soundFontSet) {
            RegisterTuneClock();
            return true;
        }
    }
    std::fprintf(stderr, "vantorel: no MIDI soundfont found; no music\n");
    return false;
}

void ShutDownMusic() {
    theMusic.Free();
    UnregisterTuneClock();
    soundFontSet = false;
}

Music& TheMusic() { return theMusic; }

}  // namespace vplat::sdl
