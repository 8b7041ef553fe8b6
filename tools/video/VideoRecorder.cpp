#include "VideoRecorder.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "../../platform/HostOptions.h"
#include "../../platform/SoundFonts.h"
#include "UnchangedBlocks.h"

namespace video {

namespace {

constexpr size_t MaxWaveBytes = 16u << 20;
constexpr size_t MaxTuneBytes = 4u << 20;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

std::string Extension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return Lower(path.substr(dot));
}

// H.264 and AAC where the container takes them; elsewhere ffmpeg's choice.
bool H264Family(const std::string& ext) {
    return ext == ".mp4" || ext == ".m4v" || ext == ".mov" || ext == ".mkv";
}

// A new empty file beside `target` named ".NAME.ROLE-XXXXXX.EXT", so that
// partial files never collide with another run's and stay out of sight.
bool MakeTemp(const std::string& target, const std::string& role, const std::string& ext,
              std::string& path, std::string& why) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmpl = dir + "." + name + "." + role + "-XXXXXX" + ext;
    const int fd = mkstemps(tmpl.data(), static_cast<int>(ext.size()));
    if (fd < 0) {
        why = "cannot create a file beside " + target + ": " + std::strerror(errno);
        return false;
    }
    // mkstemps makes the file private; the video gets the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    path = tmpl;
    return true;
}

// The whole of a regular file no larger than `limit`; false if it is not one.
bool ReadSmallFile(const std::string& path, size_t limit, std::string& out) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > limit)
        return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// The cores this process may run on, so the encoder neither starves nor
// crowds them.
int UsableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int n = CPU_COUNT(&set);
    return n < 1 ? 1 : n;
}

// Before anything is rendered: the output is not there yet (or may be
// replaced), and its folder takes a file.  A video never replaces a file
// unasked, as replays, screenshots and frame-time files never do.
bool OutputWritable(const std::string& path, bool overwrite, std::string& why) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            why = "is there and is not a file";
            return false;
        }
        if (!overwrite) {
            why = "is there already; --overwrite replaces it";
            return false;
        }
        if (access(path.c_str(), W_OK) != 0) {
            why = std::string("cannot be replaced: ") + std::strerror(errno);
            return false;
        }
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        why = "its folder " + folder + " takes no file: " + std::strerror(errno);
        return false;
    }
    return true;
}

// The sound, 16-bit stereo, comes through ffmpeg's descriptor 3, where
// ffmpeg must not look ahead before it starts: the sound of frames to come
// is not mixed yet.
std::vector<std::string> SoundInput() {
    return {"-f", "s16le", "-ar", std::to_string(MixRate), "-ac", "2",
            "-probesize", "32", "-analyzeduration", "0", "-i", "pipe:3"};
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

bool VideoRecorder::Begin(const VideoOptions& options, std::string& why) {
    o_ = options;
    if (o_.scale < 1 || o_.scale > 4) {
        why = "--video-scale takes 1, 2, 3 or 4";
        return false;
    }
    if (!OutputWritable(o_.path, o_.overwrite, why)) return false;
    const std::string ext = Extension(o_.path);
    if (!MakeTemp(o_.path, "partial", ext, partialPath_, why)) return false;
    scaler_.SetScale(o_.scale);
    // Where the file takes H.264 the pictures are encoded here; should the
    // encoder library be missing, ffmpeg (which has it too) encodes them.
    if (H264Family(ext)) {
        auto h264 = std::make_unique<H264Encoder>();
        std::string unused;
        if (h264->Open(PictureWidth * o_.scale, PictureHeight * o_.scale, FramesPerSecond, UsableCores(), unused))
            h264_ = std::move(h264);
    }
    std::vector<std::string> args = h264_ ? EncodeHere() : EncodeInFfmpeg(ext);
    if (ext == ".mp4" || ext == ".m4v" || ext == ".mov")
        args.insert(args.end(), {"-movflags", "+faststart"});
    args.push_back(partialPath_);
    encoder_ = std::make_unique<Ffmpeg>();
    if (!encoder_->Start(args, 2, why)) {
        Abandon();
        return false;
    }
    // Encoded here, a picture is taken by the encoder in the call that
    // gives it: one is enough, and it is always the picture before.
    pictures_.Reserve(scaler_.PictureBytes(), h264_ ? 0 : encoder_->PipeBytes(Ffmpeg::Pictures));
    soundWaiting_.reserve(static_cast<size_t>(FramesPerSecond) * SamplesPerFrame * 2);
    showProgress_ = isatty(2);
    return true;
}

// ffmpeg takes the H.264 stream made here as it is and only puts it in the
// file, beside the sound it encodes.
std::vector<std::string> VideoRecorder::EncodeHere() {
    return Joined(Joined({"-hide_banner", "-loglevel", "error", "-y", "-f", "h264", "-framerate",
                          std::to_string(FramesPerSecond), "-i", "pipe:0"},
                         SoundInput()),
                  {"-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-aac_coder", "fast", "-b:a", "192k"});
}

// The pictures go to ffmpeg in the encoder's own form at the video's size
// (see PictureScaler), so that ffmpeg only encodes them.
std::vector<std::string> VideoRecorder::EncodeInFfmpeg(const std::string& ext) {
    const std::string size = std::to_string(PictureWidth * o_.scale) + "x" +
                             std::to_string(PictureHeight * o_.scale);
    std::vector<std::string> args = Joined(
        Joined({"-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", size,
                "-r", std::to_string(FramesPerSecond), "-colorspace", "bt709", "-color_primaries", "bt709",
                "-color_trc", "bt709", "-color_range", "tv", "-i", "pipe:0"},
               SoundInput()),
        {"-map", "0:v", "-map", "1:a", "-threads", std::to_string(UsableCores())});
    // The fastest x264 preset keeps rendering well ahead of real time.
    if (H264Family(ext))
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-qp", "18",
                                 "-c:a", "aac", "-aac_coder", "fast", "-b:a", "192k"});
    return args;
}

void VideoRecorder::StartTune(const std::string& tunePath) {
    std::string midi;
    if (!ReadSmallFile(tunePath, MaxTuneBytes, midi)) return;
    std::string tuneWhy;
    std::vector<std::string> complaints;
    const std::string font = vplat::FindSoundFont(vplat::Options().soundFont, complaints);
    for (const std::string& line : complaints)
        std::fprintf(stderr, "vantorel-sim: --video: %s\n", line.c_str());
    if (font.empty()) {
        std::fprintf(stderr, "vantorel-sim: --video: no MIDI soundfont found; the video has no music\n");
        return;
    }
    auto tune = std::make_unique<TuneTrack>();
    if (!tune->Begin(midi, font, o_.totalFrames, tuneWhy)) {
        std::fprintf(stderr, "vantorel-sim: --video: %s; the video has no music\n", tuneWhy.c_str());
        return;
    }
    tune_ = std::move(tune);
}

void VideoRecorder::ChannelPlays(int channel, const char* wavePath) {
    if (channel < 0 || channel >= ChannelCount || clipPaths_[channel] == wavePath) return;
    clipPaths_[channel] = wavePath;
    // A clip that cannot be read is silence, as the device plays it.
    std::string bytes, bad;
    WaveClip clip;
    if (!*wavePath || !ReadSmallFile(wavePath, MaxWaveBytes, bytes) || !DecodeWave(bytes, clip, bad))
        clip = WaveClip{};
    sound_.SetClip(channel, std::move(clip));
}

// Every frame is heard (what sounds at the video's first picture may have
// started before it); those from the first picture on go to the encoder.
void VideoRecorder::MixSound(int64_t frame, StartedChannels started) {
    constexpr size_t FrameValues = SamplesPerFrame * 2;
    while (framesMixed_ < frame) {
        const int64_t k = ++framesMixed_;
        const int16_t* tune = tune_ ? tune_->FrameSamples(k) : nullptr;
        const size_t at = soundWaiting_.size();
        soundWaiting_.resize(at + FrameValues);
        sound_.MixFrame(k == frame ? started : 0, tune, soundWaiting_.data() + at);
        if (k < o_.firstFrame) soundWaiting_.resize(at);
    }
}

// Gives the pipe what it takes of the mixed sound; with `wait`, all of it.
// Never waiting otherwise is what keeps the two pipes from blocking each
// other: ffmpeg takes the pictures only as far as it has the sound beside
// them, and the sound is always mixed up to the picture being written.
bool VideoRecorder::OfferSound(bool wait) {
    const char* from = reinterpret_cast<const char*>(soundWaiting_.data()) + soundSent_;
    const size_t bytes = soundWaiting_.size() * sizeof(int16_t) - soundSent_;
    if (wait) {
        if (!encoder_->Write(Ffmpeg::Sound, from, bytes)) return false;
        soundSent_ += bytes;
    } else {
        const ssize_t n = encoder_->WriteSome(Ffmpeg::Sound, from, bytes);
        if (n < 0) return false;
        soundSent_ += static_cast<size_t>(n);
    }
    // What the pipe took is dropped, at the latest once it is half of it.
    const size_t whole = soundSent_ / sizeof(int16_t);
    if (whole == soundWaiting_.size() || whole > soundWaiting_.size() / 2) {
        soundWaiting_.erase(soundWaiting_.begin(), soundWaiting_.begin() + static_cast<std::ptrdiff_t>(whole));
        soundSent_ -= whole * sizeof(int16_t);
    }
    return true;
}

bool VideoRecorder::Frame(int64_t frame, const uint32_t* pixels, StartedChannels started) {
    if (failed_ || !encoder_) return false;
    MixSound(frame, started);
    if (frame < o_.firstFrame) return true;
    if (!OfferSound(false)) failed_ = true;
    if (!SendPicture(pixels)) failed_ = true;
    ++framesWritten_;
    Progress(frame, false);
    return !failed_;
}

bool VideoRecorder::SendPicture(const uint32_t* pixels) {
    const PictureRing::Slot slot = pictures_.Next();
    if (!h264_) {
        scaler_.ConvertInto(pixels, slot.shown, slot.picture);
        return !failed_ && encoder_->Lend(Ffmpeg::Pictures, slot.picture, scaler_.PictureBytes());
    }
    MarkUnchangedBlocks(pixels, slot.shown, o_.scale, h264_->BlocksAcross(), h264_->BlocksDown(),
                        H264Encoder::BlockUnchanged, h264_->NextBlockFlags());
    scaler_.ConvertInto(pixels, slot.shown, slot.picture);
    H264Encoder::Output out;
    return !failed_ && h264_->Encode(slot.picture, out) && SendEncoded(out);
}

bool VideoRecorder::SendEncoded(const H264Encoder::Output& out) {
    return out.size == 0 || encoder_->Write(Ffmpeg::Pictures, out.bytes, out.size);
}

// The pictures still in the encoder's threads, once the last was given.
bool VideoRecorder::DrainEncoder() {
    if (!h264_) return true;
    for (;;) {
        H264Encoder::Output out;
        bool more = false;
        if (!h264_->Drain(out, more) || !SendEncoded(out)) return false;
        if (!more) return true;
    }
}

void VideoRecorder::Progress(int64_t frame, bool done) {
    if (!showProgress_ || (!done && frame % 25 != 0)) return;
    // The run's end is where it ended, whatever was expected.
    const int64_t total = done ? frame : std::max<int64_t>(o_.totalFrames, frame);
    const int64_t span = std::max<int64_t>(total - o_.firstFrame + 1, 1);
    const int64_t doneFrames = std::clamp<int64_t>(frame - o_.firstFrame + 1, 0, span);
    const int width = 30, filled = static_cast<int>(doneFrames * width / span);
    std::fprintf(stderr, "\rvantorel-sim: video [%.*s%*s] %3d%% frame %lld/%lld", filled,
                 "##############################", width - filled, "",
                 static_cast<int>(doneFrames * 100 / span), static_cast<long long>(frame),
                 static_cast<long long>(total));
    if (done) std::fputc('\n', stderr);
}

bool VideoRecorder::Finish(std::string& why) {
    if (!encoder_) return false;
    Progress(framesMixed_, true);
    if (framesWritten_ == 0) {
        why = "the run showed no frame to record";
        Abandon();
        return false;
    }
    // The pictures end first: ffmpeg then takes the rest of the sound.
    if (!failed_ && !DrainEncoder()) failed_ = true;
    h264_.reset();
    encoder_->Close(Ffmpeg::Pictures);
    const bool fed = !failed_ && OfferSound(true);
    const bool encoded = encoder_->Finish(why) && fed;
    encoder_.reset();
    if (!encoded) {
        if (why.empty()) why = "ffmpeg stopped taking pictures";
        Abandon();
        return false;
    }
    if (std::rename(partialPath_.c_str(), o_.path.c_str()) != 0) {
        why = "cannot put the video in place as " + o_.path + ": " + std::strerror(errno);
        Abandon();
        return false;
    }
    partialPath_.clear();
    Abandon();
    return true;
}

void VideoRecorder::Abandon() {
    h264_.reset();
    encoder_.reset();
    tune_.reset();
    if (!partialPath_.empty()) unlink(partialPath_.c_str());
    partialPath_.clear();
}

}  // namespace video
