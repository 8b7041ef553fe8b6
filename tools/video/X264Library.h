// x264 loaded when a video is first encoded in the program, not when the
// program starts: a run without a video (a trace, a check of a replay) has
// no use for it.  Only the calls the H.264 encoder makes.
#pragma once

#include <cstdint>  // x264.h needs it first

#include <x264.h>

#include <string>

namespace video {

struct X264Calls {
    decltype(&::x264_param_default_preset) param_default_preset;
    decltype(&::x264_picture_init) picture_init;
    // x264_encoder_open is a macro naming the call of the library's build.
    x264_t* (*encoder_open)(x264_param_t*);
    decltype(&::x264_encoder_encode) encoder_encode;
    decltype(&::x264_encoder_delayed_frames) encoder_delayed_frames;
    decltype(&::x264_encoder_maximum_delayed_frames) encoder_maximum_delayed_frames;
    decltype(&::x264_encoder_close) encoder_close;
};

// The library's calls, loaded on the first use; null with the reason in
// `why` when the library or one of its calls cannot be found.
const X264Calls* X264(std::string& why);

}  // namespace video
