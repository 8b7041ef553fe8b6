// The MIDI tune through SDL_mixer's FluidSynth player, with a General MIDI
// soundfont from the system.  Without a sound device or a soundfont every
// call fails, which the music component takes as "no music".
//
// The synthesiser goes on "playing" for seconds after the file's last event
// while its voices ring out; the once-a-second poll would then leave a long
// hole before the restart.  So the tune counts as stopped once the mixer has
// played as much audio as the file lasts (time paused not counted).
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <SDL_mixer.h>

#include "MidiLength.h"
#include "i_local.h"

namespace vplat::sdl {
namespace {

// Small and always there with the mixer's recommended packages; the big
// fonts are only a fallback.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/soundfonts/default.sf2",
};

bool soundFontSet = false;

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

// The tune's length from its file; negative when it cannot be timed, and the
// synthesiser's own answer is then the only one.
double TuneSeconds(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return vplat::MidiFileSeconds(bytes.data(), bytes.size());
}

class SdlMusic final : public Music {
public:
    bool Open(const char* path) override;
    bool Play() override;
    // Play always starts the tune from its beginning.
    bool Rewind() override { return tune_ != nullptr; }
    bool Status(char* mode, size_t len) override;
    void Free() {
        if (tune_) {
            Mix_HaltMusic();
            Mix_FreeMusic(tune_);
        }
        tune_ = nullptr;
        tuneStarted = false;
    }

private:
    // A damaged file may load and still be refused by the synthesiser each
    // time it starts (saying so on stderr every time); a tune never seen
    // playing after a few starts is given up, with one line.
    static constexpr int kStartsBeforeGivingUp = 3;
    bool PastLastEvent() const {
        return seconds_ >= 0 && double(tuneFrames.load()) >= seconds_ * mixerRate;
    }
    Mix_Music* tune_ = nullptr;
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
    tune_ = Mix_LoadMUS(path);
    if (!tune_) std::fprintf(stderr, "vantorel: cannot load music %s: %s\n", path, Mix_GetError());
    seconds_ = tune_ ? TuneSeconds(path) : -1.0;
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

bool Readable(const char* path) {
    if (std::FILE* f = std::fopen(path, "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

}  // namespace

bool SetUpMusic() {
    soundFontSet = false;
    if (!AudioDeviceOpen()) return false;
    for (const char* font : kSoundFonts) {
        if (!Readable(font)) continue;
        // Named explicitly: otherwise FluidSynth takes whatever the system's
        // default is, and the tune sounds different from machine to machine.
        Mix_Init(MIX_INIT_MID);
        soundFontSet = Mix_SetSoundFonts(font) != 0;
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
