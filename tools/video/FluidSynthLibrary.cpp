// Opens the FluidSynth library by its file name once, and finds its calls.
#include "FluidSynthLibrary.h"

#include <stdlib.h>

#include "LibraryCalls.h"

namespace video {

namespace {

constexpr const char* What = "synthesiser";

bool Load(FluidSynthCalls& f, std::string& why) {
    // The library parallelises its soundfont loading with OpenMP, whose
    // idle workers spin on every core between the loads; it reads this
    // setting once, when it is loaded.  One thread is enough for the
    // offline rendering.
    setenv("OMP_NUM_THREADS", "1", 0);
    void* lib = OpenLibrary(VANTOREL_FLUIDSYNTH_LIBRARY, What, why);
    if (!lib) return false;
    return FindCall(lib, "fluid_set_log_function", f.set_log_function, What, why) &&
           FindCall(lib, "new_fluid_settings", f.new_settings, What, why) &&
           FindCall(lib, "delete_fluid_settings", f.delete_settings, What, why) &&
           FindCall(lib, "fluid_settings_setnum", f.settings_setnum, What, why) &&
           FindCall(lib, "fluid_settings_setstr", f.settings_setstr, What, why) &&
           FindCall(lib, "fluid_settings_setint", f.settings_setint, What, why) &&
           FindCall(lib, "new_fluid_synth", f.new_synth, What, why) &&
           FindCall(lib, "delete_fluid_synth", f.delete_synth, What, why) &&
           FindCall(lib, "fluid_synth_sfload", f.synth_sfload, What, why) &&
           FindCall(lib, "fluid_synth_set_gain", f.synth_set_gain, What, why) &&
           FindCall(lib, "fluid_synth_write_s16", f.synth_write_s16, What, why) &&
           FindCall(lib, "new_fluid_player", f.new_player, What, why) &&
           FindCall(lib, "delete_fluid_player", f.delete_player, What, why) &&
           FindCall(lib, "fluid_player_add_mem", f.player_add_mem, What, why) &&
           FindCall(lib, "fluid_player_play", f.player_play, What, why) &&
           FindCall(lib, "fluid_player_stop", f.player_stop, What, why) &&
           FindCall(lib, "fluid_player_get_status", f.player_get_status, What, why);
}

}  // namespace

const FluidSynthCalls* FluidSynth(std::string& why) {
    static FluidSynthCalls calls{};
    static std::string failure;
    static const bool loaded = Load(calls, failure);
    if (!loaded) why = failure;
    return loaded ? &calls : nullptr;
}

}  // namespace video
