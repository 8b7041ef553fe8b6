// Plays the game's own sounds through the SDL back end, so that a capture of
// the disk audio driver can be judged:
//   vantorel-audio-probe DATA_DIR music SECONDS   the tune from its start
//   vantorel-audio-probe DATA_DIR effects         the twelve effects in turn,
//                                                 each alone, with its time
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
constexpr Uint32 EffectGapMs = 300;

int PlayMusic(vplat::Backend& b, const std::string& dir, double seconds) {
    const std::string path = dir + "/music.mid";
    if (!b.music->Open(path.c_str()) || !b.music->Play()) return 1;
    SDL_Delay(Uint32(seconds * 1000));
    char mode[16] = "";
    if (!b.music->Status(mode, sizeof mode)) return 1;
    std::printf("music %s after %.1f s\n", mode, seconds);
    return 0;
}

int PlayEffects(vplat::Backend& b, const std::string& dir) {
    int handles[12];
    for (int i = 0; i < 12; ++i) {
        handles[i] = b.audio->LoadWave((dir + "/wave/" + WaveFiles[i]).c_str());
        if (handles[i] < 0) return 1;
    }
    // Times are counted from the opening of the device, where the capture
    // starts.
    const Uint32 t0 = SDL_GetTicks();
    for (int i = 0; i < 12; ++i) {
        const Uint32 start = SDL_GetTicks() - t0;
        b.audio->Stop(i);
        b.audio->PlayFromStart(i, handles[i]);
        while (Mix_Playing(i)) SDL_Delay(5);
        const Uint32 end = SDL_GetTicks() - t0;
        std::printf("effect %d %u %u\n", i, unsigned(start), unsigned(end));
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
