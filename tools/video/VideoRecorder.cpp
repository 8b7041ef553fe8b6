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

bool WriteWhole(const std::string& path, const void* data, size_t len) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, len, f) == len;
    return std::fclose(f) == 0 && ok;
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

}  // namespace

bool VideoRecorder::Begin(const VideoOptions& options, std::string& why) {
    o_ = options;
    if (o_.scale < 1 || o_.scale > 4) {
        why = "--video-scale takes 1, 2, 3 or 4";
        return false;
    }
    if (!OutputWritable(o_.path, o_.overwrite, why)) return false;
    const std::string ext = Extension(o_.path);
    if (!MakeTemp(o_.path, "pictures", ext, picturesPath_, why)) return false;
    // The pictures go to ffmpeg in the encoder's own colour form (see
    // PictureScaler): at even factors at their own size in 4:4:4, which
    // ffmpeg enlarges by repeating pixels to the very samples the scaler
    // would make, from half the bytes through the pipe; at odd factors
    // already scaled.  The fastest x264 preset keeps rendering well ahead
    // of real time on one core.
    native_ = PictureScaler::EncoderCanScale(o_.scale);
    const int sent = native_ ? 1 : o_.scale;
    const std::string size = std::to_string(PictureWidth * sent) + "x" +
                             std::to_string(PictureHeight * sent);
    std::vector<std::string> args = {"-hide_banner", "-loglevel", "error", "-y",
                                     "-f", "rawvideo", "-pix_fmt", native_ ? "yuv444p" : "yuv420p",
                                     "-s", size, "-r", std::to_string(FramesPerSecond),
                                     "-colorspace", "bt709", "-color_primaries", "bt709",
                                     "-color_trc", "bt709", "-color_range", "tv",
                                     "-i", "pipe:0", "-an", "-threads", std::to_string(UsableCores())};
    if (native_) args.insert(args.end(), {"-vf", EncoderScaling(o_.scale)});
    if (H264Family(ext))
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-qp", "18"});
    args.push_back(picturesPath_);
    pictures_ = std::make_unique<Ffmpeg>();
    if (!pictures_->Start(args, true, why)) {
        Abandon();
        return false;
    }
    scaler_.SetScale(o_.scale);
    showProgress_ = isatty(2);
    return true;
}

void VideoRecorder::StartTune(const std::string& tunePath) {
    tuneAsked_ = true;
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

bool VideoRecorder::Frame(int64_t frame, const uint32_t* pixels, StartedChannels started) {
    if (failed_ || !pictures_) return false;
    if (static_cast<int64_t>(started_.size()) < frame) started_.resize(static_cast<size_t>(frame), 0);
    started_[static_cast<size_t>(frame - 1)] = started;
    if (frame < o_.firstFrame) return true;
    const std::vector<uint8_t>& picture = native_ ? scaler_.ConvertNative(pixels) : scaler_.Convert(pixels);
    if (!pictures_->Write(picture.data(), picture.size())) failed_ = true;
    ++framesWritten_;
    Progress(frame, false);
    return !failed_;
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

bool VideoRecorder::MixSound(const SoundSources& sources, std::string& why) {
    Soundtrack track;
    for (int c = 0; c < ChannelCount; ++c) {
        if (sources.channelWaves[c].empty()) continue;
        std::string bytes, bad;
        WaveClip clip;
        if (ReadSmallFile(sources.channelWaves[c], MaxWaveBytes, bytes) &&
            DecodeWave(bytes, clip, bad))
            track.SetClip(c, std::move(clip));
    }
    if (!tuneAsked_ && !sources.tune.empty()) StartTune(sources.tune);
    const int64_t last = static_cast<int64_t>(started_.size());
    if (tune_) {
        tune_->Finish(last);
        track.SetTune(&tune_->Samples());
    }
    const std::vector<int16_t> pcm = track.Render(started_, o_.firstFrame, last);
    if (!MakeTemp(o_.path, "sound", ".raw", soundPath_, why)) return false;
    if (!WriteWhole(soundPath_, pcm.data(), pcm.size() * sizeof(int16_t))) {
        why = "cannot write " + soundPath_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool VideoRecorder::Join(std::string& why) {
    const std::string ext = Extension(o_.path);
    if (!MakeTemp(o_.path, "joined", ext, joinedPath_, why)) return false;
    std::vector<std::string> args = {"-hide_banner", "-loglevel", "error", "-y",
                                     "-i", picturesPath_,
                                     "-f", "s16le", "-ar", std::to_string(MixRate), "-ac", "2",
                                     "-i", soundPath_, "-map", "0:v", "-map", "1:a", "-c:v", "copy"};
    if (H264Family(ext)) args.insert(args.end(), {"-c:a", "aac", "-aac_coder", "fast", "-b:a", "192k"});
    if (ext == ".mp4" || ext == ".m4v" || ext == ".mov")
        args.insert(args.end(), {"-movflags", "+faststart"});
    args.push_back(joinedPath_);
    Ffmpeg join;
    if (!join.Start(args, false, why) || !join.Finish(why)) return false;
    if (std::rename(joinedPath_.c_str(), o_.path.c_str()) != 0) {
        why = "cannot put the video in place as " + o_.path + ": " + std::strerror(errno);
        return false;
    }
    joinedPath_.clear();
    return true;
}

bool VideoRecorder::Finish(const SoundSources& sources, std::string& why) {
    if (!pictures_) return false;
    Progress(static_cast<int64_t>(started_.size()), true);
    const bool encoded = pictures_->Finish(why) && !failed_;
    pictures_.reset();
    if (!encoded) {
        if (why.empty()) why = "ffmpeg stopped taking pictures";
        Abandon();
        return false;
    }
    if (framesWritten_ == 0) {
        why = "the run showed no frame to record";
        Abandon();
        return false;
    }
    const bool ok = MixSound(sources, why) && Join(why);
    Abandon();
    return ok;
}

void VideoRecorder::Abandon() {
    pictures_.reset();
    tune_.reset();
    for (std::string* p : {&picturesPath_, &soundPath_, &joinedPath_}) {
        if (!p->empty()) unlink(p->c_str());
        p->clear();
    }
}

}  // namespace video
