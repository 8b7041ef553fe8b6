// Opens the x264 library by its file name once, and finds its calls.
#include "X264Library.h"

#include <dlfcn.h>

namespace video {

namespace {

#define VANTOREL_STRINGIFY2(x) #x
#define VANTOREL_STRINGIFY(x) VANTOREL_STRINGIFY2(x)
// The open call of the build whose header this was compiled with: a library
// of another build has other structures, and must not be used.
constexpr const char* EncoderOpenCall = "x264_encoder_open_" VANTOREL_STRINGIFY(X264_BUILD);

template <typename Call>
bool Find(void* library, const char* name, Call& call, std::string& why) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    if (!call) why = std::string("the H.264 encoder library has no ") + name;
    return call != nullptr;
}

bool Load(X264Calls& x, std::string& why) {
    void* lib = dlopen(VANTOREL_X264_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* error = dlerror();
        why = std::string("the H.264 encoder cannot be loaded: ") + (error ? error : VANTOREL_X264_LIBRARY);
        return false;
    }
    return Find(lib, "x264_param_default_preset", x.param_default_preset, why) &&
           Find(lib, "x264_picture_init", x.picture_init, why) &&
           Find(lib, EncoderOpenCall, x.encoder_open, why) &&
           Find(lib, "x264_encoder_encode", x.encoder_encode, why) &&
           Find(lib, "x264_encoder_delayed_frames", x.encoder_delayed_frames, why) &&
           Find(lib, "x264_encoder_maximum_delayed_frames", x.encoder_maximum_delayed_frames, why) &&
           Find(lib, "x264_encoder_close", x.encoder_close, why);
}

}  // namespace

const X264Calls* X264(std::string& why) {
    static X264Calls calls{};
    static std::string failure;
    static const bool loaded = Load(calls, failure);
    if (!loaded) why = failure;
    return loaded ? &calls : nullptr;
}

}  // namespace video
