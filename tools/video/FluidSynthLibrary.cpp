// Opens the FluidSynth library by its file name once, and finds its calls.
#include "FluidSynthLibrary.h"

#include <dlfcn.h>
#include <stdlib.h>

namespace video {

namespace {

template <typename Call>
bool Find(void* library, const char* name, Call& call, std::string& why) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    if (!call) why = std::string("the synthesiser library has no ") + name;
    return call != nullptr;
}

bool Load(FluidSynthCalls& f, std::string& why) {
    // The library parallelises its soundfont loading with OpenMP, whose
    // idle workers spin on every core between the loads; it reads this
    // setting once, when it is loaded.  One thread is enough for the
    // offline rendering.
    setenv("OMP_NUM_THREADS", "1", 0);
    void* lib = dlopen(VANTOREL_FLUIDSYNTH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* error = dlerror();
        why = std::string("the synthesiser cannot be loaded: ") + (error ? error : VANTOREL_FLUIDSYNTH_LIBRARY);
        return false;
    }
    return Find(lib, "fluid_set_log_function", f.set_log_function, why) &&
           Find(lib, "new_fluid_settings", f.new_settings, why) &&
           Find(lib, "delete_fluid_settings", f.delete_settings, why) &&
           Find(lib, "fluid_settings_setnum", f.settings_setnum, why) &&
           Find(lib, "fluid_settings_setstr", f.settings_setstr, why) &&
           Find(lib, "fluid_settings_setint", f.settings_setint, why) &&
           Find(lib, "new_fluid_synth", f.new_synth, why) &&
           Find(lib, "delete_fluid_synth", f.delete_synth, why) &&
           Find(lib, "fluid_synth_sfload", f.synth_sfload, why) &&
           Find(lib, "fluid_synth_set_gain", f.synth_set_gain, why) &&
           Find(lib, "fluid_synth_write_s16", f.synth_write_s16, why) &&
           Find(lib, "new_fluid_player", f.new_player, why) &&
           Find(lib, "delete_fluid_player", f.delete_player, why) &&
           Find(lib, "fluid_player_add_mem", f.player_add_mem, why) &&
           Find(lib, "fluid_player_play", f.player_play, why) &&
           Find(lib, "fluid_player_stop", f.player_stop, why) &&
           Find(lib, "fluid_player_get_status", f.player_get_status, why);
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
