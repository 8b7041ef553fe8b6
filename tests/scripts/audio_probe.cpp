// Plays the game's own sounds through the SDL back end, so that a capture of
// the disk audio driver can be judged:
//   vantorel-audio-probe DATA_DIR music SECONDS   the tune from its start
//   vantorel-audio-probe DATA_DIR effects         the twelve effects in turn,
//                                                 each alone, with its length
// The effects line prints "effect I FRAMES", the number of frames effect I
// lasts as the mixer holds it: the script finds each effect in the capture
// by its onset and checks the capture against that length, never against
// this program's clock (the disk driver writes at its own pace and falls
// behind the clock on a busy machine).
// Exit status 1 when the device, a file or the tune cannot be used.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sdl/SdlBackend.h"

namespace {

constexpr const char* WaveFiles[12] = {
    "click05.wav", "click06.wav", "guard01.wav", "metal04.wav", "slash01.wav", "piko1.wav",
    "hit01.wav",   "metal01.wav", "laser03.wav", "bom03.wav",   "bom04.wav",   "bse15.wav",
};
// Silence between two effects: long enough that the quiet after one effect
// can be checked before the next begins even when the disk driver runs far
// behind the clock (at half speed 500 ms still leave 250 ms of capture).
constexpr Uint32 EffectGapMs = 500;

int PlayMusic(vplat::Backend& b, const std::string& dir, double seconds) {
    const std::string path = dir + "/music.mid";
    if (!b.music->Open(path.c_str()) || !b.music->Play()) return 1;
    SDL_Delay(Uint32(seconds * 1000));
    char mode[16] = "";
    if (!b.music->Status(mode, sizeof mode)) return 1;
    std::printf("music %s after %.1f s\n", mode, seconds);
    return 0;
}

// Frames of the device's output a wave lasts once the mixer converted it:
// the length the data itself gives, whatever the file's own rate.
long MixedFrames(const std::string& path) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return -1;
    const long frames = long(chunk->alen) / (long(SDL_AUDIO_BITSIZE(format)) / 8 * channels);
    Mix_FreeChunk(chunk);
    return frames;
}

int PlayEffects(vplat::Backend& b, const std::string& dir) {
    int handles[12];
    long frames[12];
    for (int i = 0; i < 12; ++i) {
        const std::string path = dir + "/wave/" + WaveFiles[i];
        handles[i] = b.audio->LoadWave(path.c_str());
        frames[i] = MixedFrames(path);
        if (handles[i] < 0 || frames[i] < 0) return 1;
    }
    SDL_Delay(EffectGapMs);
    for (int i = 0; i < 12; ++i) {
        b.audio->Stop(i);
        b.audio->PlayFromStart(i, handles[i]);
        while (Mix_Playing(i)) SDL_Delay(5);
        std::printf("effect %d %ld\n", i, frames[i]);
        std::fflush(stdout);
        SDL_Delay(EffectGapMs);
    }
    for (int h : handles) b.audio->FreeWave(h);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[2], "music") != 0 && std::strcmp(argv[2], "effects") != 0)) {
        std::fprintf(stderr, "usage: vantorel-audio-probe DATA_DIR music SECONDS | DATA_DIR effects\n");
        return 2;
    }
    vplat::Backend b = vplat::MakeSdlBackend();
    int rc = 1;
    if (b.audio->DevicePresent()) {
        rc = std::strcmp(argv[2], "music") == 0
                 ? PlayMusic(b, argv[1], argc > 3 ? std::atof(argv[3]) : 5.0)
                 : PlayEffects(b, argv[1]);
    }
    vplat::ShutdownSdlBackend();
    return rc;
}
