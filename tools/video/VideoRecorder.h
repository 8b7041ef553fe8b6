// A run of the game turned into a video file: each shown picture scaled by
// a whole factor with square pixels, 50 frames a second, and the game's
// sound.  The pictures go to ffmpeg as the run goes (at their own size
// where ffmpeg can enlarge them to the same samples), and the tune is
// rendered beside them; the effects are mixed from the frames' records at
// the end and joined to the pictures in a second, copying pass; the file
// appears whole, or not at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Ffmpeg.h"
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
    // Starts rendering the tune (a Standard MIDI File) beside the run; says
    // on standard error why when it cannot, and the video has no music.
    void StartTune(const std::string& tunePath);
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
    std::unique_ptr<TuneTrack> tune_;
    bool tuneAsked_ = false;
    bool native_ = false;  // pictures sent at their own size, enlarged by ffmpeg
    std::vector<StartedChannels> started_;
    PictureScaler scaler_;
    std::string picturesPath_, soundPath_, joinedPath_;
    int64_t framesWritten_ = 0;
    bool failed_ = false, showProgress_ = false;
};

}  // namespace video
