// A run of the game turned into a video file: each shown picture scaled by
// a whole factor with square pixels, 50 frames a second, and the game's
// sound.  The pictures go to ffmpeg as the run goes; the sound is mixed
// from the frames' records at the end and joined to them in a second,
// copying pass; the file appears whole, or not at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Ffmpeg.h"
#include "PictureScaler.h"
#include "Soundtrack.h"

namespace video {

struct VideoOptions {
    std::string path;         // the video file; its extension picks the format
    int scale = 2;            // 1..4
    int64_t firstFrame = 1;   // the first frame shown in the video
    int64_t totalFrames = 0;  // frames the run is expected to have (progress only)
    bool overwrite = false;   // an existing file may be replaced
};

// Where the sound comes from: the clip file each channel plays ("" for
// none), and the tune's file ("" for none).
struct SoundSources {
    std::string channelWaves[ChannelCount];
    std::string tune;
};

class VideoRecorder {
public:
    // Checks the options and starts the encoder; false with the reason.
    bool Begin(const VideoOptions& options, std::string& why);
    // One shown picture (640 x 480, 0x00RRGGBB) and what its audio service
    // started.  Returns false once the encoder has failed.
    bool Frame(int64_t frame, const uint32_t* pixels, StartedChannels started);
    // Mixes the sound, joins it to the pictures and puts the file in place.
    bool Finish(const SoundSources& sources, std::string& why);
    // Removes the partial files of a run that did not finish.
    void Abandon();
    ~VideoRecorder() { Abandon(); }

private:
    void Progress(int64_t frame, bool done);
    bool MixSound(const SoundSources& sources, std::string& why);
    bool Join(std::string& why);

    VideoOptions o_;
    std::unique_ptr<Ffmpeg> pictures_;
    std::vector<StartedChannels> started_;
    PictureScaler scaler_;
    std::string picturesPath_, soundPath_, joinedPath_;
    int64_t framesWritten_ = 0;
    bool failed_ = false, showProgress_ = false;
};

}  // namespace video
