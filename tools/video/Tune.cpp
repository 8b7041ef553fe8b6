// FluidSynth without an audio driver: the player is timed by the samples
// the synthesiser writes, so rendering is exact and as fast as the machine.
#include "Tune.h"

#include "FluidSynthLibrary.h"
#include "WaveClip.h"

namespace video {

namespace {

// The sound device's mixer plays the tune at this gain at full music volume.
constexpr float TuneGain = 1.2f;
constexpr int BlockFrames = 882;

void Quiet(int, const char*, void*) {}

}  // namespace

Tune::~Tune() {
    if (player_) {
        fs_->player_stop(player_);
        fs_->delete_player(player_);
    }
    if (synth_) fs_->delete_synth(synth_);
    if (settings_) fs_->delete_settings(settings_);
}

bool Tune::Open(const std::string& midi, const std::string& soundFont, std::string& why) {
    fs_ = FluidSynth(why);
    if (!fs_) return false;
    // FluidSynth's own messages would repeat what we say in one line.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        fs_->set_log_function(level, Quiet, nullptr);
    settings_ = fs_->new_settings();
    if (!settings_) {
        why = "the synthesiser cannot start";
        return false;
    }
    fs_->settings_setnum(settings_, "synth.sample-rate", MixRate);
    fs_->settings_setstr(settings_, "player.timing-source", "sample");
    fs_->settings_setint(settings_, "synth.lock-memory", 0);
    synth_ = fs_->new_synth(settings_);
    if (!synth_ || fs_->synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
        why = "soundfont " + soundFont + " cannot be loaded";
        return false;
    }
    fs_->synth_set_gain(synth_, TuneGain);
    midi_ = midi;
    fluid_player_t* probe = fs_->new_player(synth_);
    const bool ok = probe && fs_->player_add_mem(probe, midi_.data(), midi_.size()) == FLUID_OK;
    if (probe) fs_->delete_player(probe);
    if (!ok) why = "not a MIDI file the synthesiser can play";
    return ok;
}

void Tune::Start() {
    if (!synth_) return;
    if (player_) {
        fs_->player_stop(player_);
        fs_->delete_player(player_);
    }
    player_ = fs_->new_player(synth_);
    if (!player_) return;
    fs_->player_add_mem(player_, midi_.data(), midi_.size());
    fs_->player_play(player_);
}

bool Tune::Playing() const {
    return player_ && fs_->player_get_status(player_) == FLUID_PLAYER_PLAYING;
}

void Tune::AddTo(int32_t* mix, int frames) {
    if (!synth_) return;
    int16_t block[BlockFrames * 2];
    while (frames > 0) {
        const int n = frames < BlockFrames ? frames : BlockFrames;
        fs_->synth_write_s16(synth_, n, block, 0, 2, block, 1, 2);
        for (int i = 0; i < n * 2; ++i) mix[i] += block[i];
        mix += n * 2;
        frames -= n;
    }
}

}  // namespace video
