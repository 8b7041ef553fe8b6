// A run of the game turned into a video file: each shown picture scaled by
// a whole factor with square pixels, 50 frames a second, and the game's
// sound.  Where the file takes H.264, the pictures are encoded here (see
// H264Encoder) and one ffmpeg only puts the stream in the file; elsewhere
// ffmpeg encodes them, taking them through a pipe already in the encoder's
// form.  Each frame's sound, the effects its record started over the tune
// rendered beside the run, goes to the same ffmpeg through another pipe.
// The file appears whole, or not at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Ffmpeg.h"
#include "H264Encoder.h"
#include "PictureRing.h"
#include "PictureScaler.h"
#include "Soundtrack.h"
#include "TuneTrack.h"

namespace video {

struct VideoOptions {
    std::string path;         // the video file; its extension picks the format
    int scale = 2;            // 1..4
    int64_t firstFrame = 1;   // the first frame shown in the video
    int64_t totalFrames = 0;  // frames the run is expected to have (progress only)
    bool overwrite = false;   // an existing file may be replaced
};

class VideoRecorder {
public:
    // Checks the options and starts the encoder; false with the reason.
    bool Begin(const VideoOptions& options, std::string& why);
    // Starts rendering the tune (a Standard MIDI File) beside the run; says
    // on standard error why when it cannot, and the video has no music.
    // Before the first frame: without it the video has no music.
    void StartTune(const std::string& tunePath);
    // The clip file `channel` plays from now on ("" for none): told before
    // the frame whose record starts it.
    void ChannelPlays(int channel, const char* wavePath);
    // One shown picture (640 x 480, 0x00RRGGBB) and what its audio service
    // started.  Returns false once the encoder has failed.
    bool Frame(int64_t frame, const uint32_t* pixels, StartedChannels started);
    // Ends the encoding and puts the file in place.
    bool Finish(std::string& why);
    // Removes the partial file of a run that did not finish.
    void Abandon();
    ~VideoRecorder() { Abandon(); }

private:
    void Progress(int64_t frame, bool done);
    void MixSound(int64_t frame, StartedChannels started);
    bool OfferSound(bool wait);
    std::vector<std::string> EncodeHere();
    std::vector<std::string> EncodeInFfmpeg(const std::string& ext);
    bool SendPicture(const uint32_t* pixels);
    bool SendEncoded(const H264Encoder::Output& out);
    bool DrainEncoder();

    VideoOptions o_;
    std::unique_ptr<Ffmpeg> encoder_;
    std::unique_ptr<H264Encoder> h264_;  // null: ffmpeg encodes the pictures
    std::unique_ptr<TuneTrack> tune_;
    Soundtrack sound_;
    std::string clipPaths_[ChannelCount];
    std::vector<int16_t> soundWaiting_;  // mixed, not yet taken by the pipe
    size_t soundSent_ = 0;               // bytes of soundWaiting_ the pipe took
    int64_t framesMixed_ = 0;
    PictureScaler scaler_;
    PictureRing pictures_;
    std::string partialPath_;
    int64_t framesWritten_ = 0;
    bool failed_ = false, showProgress_ = false;
};

}  // namespace video
