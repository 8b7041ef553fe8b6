// Opens the x264 library by its file name once, and finds its calls.
#include "X264Library.h"

#include "LibraryCalls.h"

namespace video {

namespace {

constexpr const char* What = "H.264 encoder";

#define VANTOREL_STRINGIFY2(x) #x
#define VANTOREL_STRINGIFY(x) VANTOREL_STRINGIFY2(x)
// The open call of the build whose header this was compiled with: a library
// of another build has other structures, and must not be used.
constexpr const char* EncoderOpenCall = "x264_encoder_open_" VANTOREL_STRINGIFY(X264_BUILD);

bool Load(X264Calls& x, std::string& why) {
    void* lib = OpenLibrary(VANTOREL_X264_LIBRARY, What, why);
    if (!lib) return false;
    return FindCall(lib, "x264_param_default_preset", x.param_default_preset, What, why) &&
           FindCall(lib, "x264_picture_init", x.picture_init, What, why) &&
           FindCall(lib, EncoderOpenCall, x.encoder_open, What, why) &&
           FindCall(lib, "x264_encoder_encode", x.encoder_encode, What, why) &&
           FindCall(lib, "x264_encoder_delayed_frames", x.encoder_delayed_frames, What, why) &&
           FindCall(lib, "x264_encoder_maximum_delayed_frames", x.encoder_maximum_delayed_frames, What, why) &&
           FindCall(lib, "x264_encoder_close", x.encoder_close, What, why);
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
