// The video recorder in the web build of the sim: neither ffmpeg, x264 nor
// FluidSynth can be reached from node's sandbox of the program, so --video
// says so before the run starts and ends it as a missing ffmpeg does.
#include "VideoRecorder.h"

namespace video {

Ffmpeg::~Ffmpeg() = default;
TuneTrack::~TuneTrack() = default;
Tune::~Tune() = default;
H264Encoder::~H264Encoder() = default;

bool VideoRecorder::Begin(const VideoOptions&, std::string& why) {
    why = "videos are made by the native vantorel-sim only, not by its web build";
    return false;
}

bool VideoRecorder::Frame(int64_t, const uint32_t*, StartedChannels) { return false; }

bool VideoRecorder::Finish(std::string& why) {
    why = "no video was started";
    return false;
}

void VideoRecorder::Abandon() {}

void VideoRecorder::StartTune(const std::string&) {}

void VideoRecorder::ChannelPlays(int, const char*) {}

}  // namespace video
