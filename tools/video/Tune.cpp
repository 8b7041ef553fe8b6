// FluidSynth without an audio driver: the player is timed by the samples
// the synthesiser writes, so rendering is exact and as fast as the machine.
#include "Tune.h"

#include <fluidsynth.h>

#include "WaveClip.h"

namespace video {

namespace {

// The sound device's mixer plays the tune at this gain at full music volume.
constexpr float kGain = 1.2f;
constexpr int kBlock = 882;

void Quiet(int, const char*, void*) {}

}  // namespace

Tune::~Tune() {
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
    }
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

bool Tune::Open(const std::string& midi, const std::string& soundFont, std::string& why) {
    // FluidSynth's own messages would repeat what we say in one line.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        fluid_set_log_function(level, Quiet, nullptr);
    settings_ = new_fluid_settings();
    if (!settings_) {
        why = "the synthesiser cannot start";
        return false;
    }
    fluid_settings_setnum(settings_, "synth.sample-rate", kMixRate);
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    synth_ = new_fluid_synth(settings_);
    if (!synth_ || fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
        why = "soundfont " + soundFont + " cannot be loaded";
        return false;
    }
    fluid_synth_set_gain(synth_, kGain);
    midi_ = midi;
    fluid_player_t* probe = new_fluid_player(synth_);
    const bool ok = probe && fluid_player_add_mem(probe, midi_.data(), midi_.size()) == FLUID_OK;
    if (probe) delete_fluid_player(probe);
    if (!ok) why = "not a MIDI file the synthesiser can play";
    return ok;
}

void Tune::Start() {
    if (!synth_) return;
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
    }
    player_ = new_fluid_player(synth_);
    if (!player_) return;
    fluid_player_add_mem(player_, midi_.data(), midi_.size());
    fluid_player_play(player_);
}

bool Tune::Playing() const {
    return player_ && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
}

void Tune::AddTo(int32_t* mix, int frames) {
    if (!synth_) return;
    int16_t block[kBlock * 2];
    while (frames > 0) {
        const int n = frames < kBlock ? frames : kBlock;
        fluid_synth_write_s16(synth_, n, block, 0, 2, block, 1, 2);
        for (int i = 0; i < n * 2; ++i) mix[i] += block[i];
        mix += n * 2;
        frames -= n;
    }
}

}  // namespace video
