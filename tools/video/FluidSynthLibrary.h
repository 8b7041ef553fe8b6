// FluidSynth loaded when a tune is first rendered, not when the program
// starts: the library brings SDL, PulseAudio, JACK and some sixty other
// libraries with it, which a run without a video (a trace, a check of a
// replay) would load for nothing.  Only the calls the tune renderer makes.
#pragma once

#include <fluidsynth.h>

#include <string>

namespace video {

struct FluidSynthCalls {
    decltype(&::fluid_set_log_function) set_log_function;
    decltype(&::new_fluid_settings) new_settings;
    decltype(&::delete_fluid_settings) delete_settings;
    decltype(&::fluid_settings_setnum) settings_setnum;
    decltype(&::fluid_settings_setstr) settings_setstr;
    decltype(&::fluid_settings_setint) settings_setint;
    decltype(&::new_fluid_synth) new_synth;
    decltype(&::delete_fluid_synth) delete_synth;
    decltype(&::fluid_synth_sfload) synth_sfload;
    decltype(&::fluid_synth_set_gain) synth_set_gain;
    decltype(&::fluid_synth_write_s16) synth_write_s16;
    decltype(&::new_fluid_player) new_player;
    decltype(&::delete_fluid_player) delete_player;
    decltype(&::fluid_player_add_mem) player_add_mem;
    decltype(&::fluid_player_play) player_play;
    decltype(&::fluid_player_stop) player_stop;
    decltype(&::fluid_player_get_status) player_get_status;
};

// The library's calls, loaded on the first use; null with the reason in
// `why` when the library or one of its calls cannot be found.
const FluidSynthCalls* FluidSynth(std::string& why);

}  // namespace video
