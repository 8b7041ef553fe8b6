// x264 driven frame by frame, its output handed on as it comes.
#include "H264Encoder.h"

#include <algorithm>

#include "X264Library.h"

namespace video {

namespace {

// x264's fastest preset with a constant quantiser, as ffmpeg was given
// ("-preset ultrafast -qp 18"): about twice as fast as constant-quality
// mode at that preset, and no visible loss on pixel art.
constexpr const char* Preset = "ultrafast";
constexpr int Quantiser = 18;
// Frame threads beyond this made a render slower here, not faster: each
// waits on rows of the picture before, and a busy machine that holds one
// back holds back all the others.
constexpr int MaxThreads = 4;
// BT.709 primaries, transfer and matrix, as the pictures are converted.
constexpr int Bt709 = 1;

static_assert(H264Encoder::BlockUnchanged == X264_MBINFO_CONSTANT);

// A block flag set is only ever read by x264: it is freed with the frame.
void KeepFlags(void*) {}

// What one call gave: the payloads of its units follow each other in memory.
bool Collect(int result, x264_nal_t* nals, int count, H264Encoder::Output& out) {
    out = H264Encoder::Output{};
    if (result < 0) return false;
    if (result > 0 && count > 0) out = H264Encoder::Output{nals[0].p_payload, static_cast<size_t>(result)};
    return true;
}

}  // namespace

H264Encoder::~H264Encoder() {
    if (encoder_) x264_->encoder_close(encoder_);
}

bool H264Encoder::Open(int width, int height, int fps, int threads, std::string& why) {
    x264_ = X264(why);
    if (!x264_) return false;
    x264_param_t p;
    if (x264_->param_default_preset(&p, Preset, nullptr) != 0) {
        why = "the H.264 encoder has no preset " + std::string(Preset);
        return false;
    }
    p.i_log_level = X264_LOG_NONE;  // its failures are told as ours
    p.i_width = width;
    p.i_height = height;
    p.i_csp = X264_CSP_I420;
    p.i_fps_num = static_cast<uint32_t>(fps);
    p.i_fps_den = 1;
    p.i_timebase_num = 1;
    p.i_timebase_den = static_cast<uint32_t>(fps);
    p.b_vfr_input = 0;
    p.vui.i_colorprim = p.vui.i_transfer = p.vui.i_colmatrix = Bt709;
    p.vui.b_fullrange = 0;
    p.rc.i_rc_method = X264_RC_CQP;
    p.rc.i_qp_constant = Quantiser;
    p.i_threads = std::clamp(threads, 1, MaxThreads);
    // A stream with start codes and its headers in it: ffmpeg reads it as
    // a raw H.264 stream.
    p.b_annexb = 1;
    p.b_repeat_headers = 1;
    p.analyse.b_mb_info = 1;
    encoder_ = x264_->encoder_open(&p);
    if (!encoder_) {
        why = "the H.264 encoder refused a " + std::to_string(width) + "x" + std::to_string(height) + " video";
        return false;
    }
    width_ = width;
    height_ = height;
    blocksAcross_ = (width + 15) / 16;
    blocksDown_ = (height + 15) / 16;
    const int inFlight = x264_->encoder_maximum_delayed_frames(encoder_) + 2;
    blockFlags_.assign(static_cast<size_t>(inFlight),
                       std::vector<uint8_t>(static_cast<size_t>(blocksAcross_) * blocksDown_, 0));
    nextFlags_ = 0;
    stillBefore_.assign(static_cast<size_t>(blocksAcross_) * blocksDown_, 0);
    pictures_ = 0;
    return true;
}

bool H264Encoder::Encode(const uint8_t* picture, Output& out) {
    x264_picture_t in, done;
    x264_->picture_init(&in);
    in.img.i_csp = X264_CSP_I420;
    in.img.i_plane = 3;
    const size_t luma = static_cast<size_t>(width_) * height_;
    const int chromaWidth = (width_ + 1) / 2;
    const size_t chroma = static_cast<size_t>(chromaWidth) * ((height_ + 1) / 2);
    uint8_t* y = const_cast<uint8_t*>(picture);  // x264 only reads it
    in.img.plane[0] = y;
    in.img.plane[1] = y + luma;
    in.img.plane[2] = y + luma + chroma;
    in.img.i_stride[0] = width_;
    in.img.i_stride[1] = in.img.i_stride[2] = chromaWidth;
    in.i_pts = pictures_++;
    std::vector<uint8_t>& flags = blockFlags_[nextFlags_];
    // A block is repeated only from its second unchanged picture on: the
    // first lets x264 refine what it coded when the block changed.
    for (size_t i = 0; i < flags.size(); ++i) {
        const uint8_t still = flags[i];
        flags[i] = still & stillBefore_[i];
        stillBefore_[i] = still;
    }
    in.prop.mb_info = flags.data();
    in.prop.mb_info_free = KeepFlags;
    x264_nal_t* nals = nullptr;
    int count = 0;
    const int result = x264_->encoder_encode(encoder_, &nals, &count, &in, &done);
    nextFlags_ = (nextFlags_ + 1) % blockFlags_.size();
    // The set given next starts as "nothing known".
    std::fill(blockFlags_[nextFlags_].begin(), blockFlags_[nextFlags_].end(), uint8_t{0});
    return Collect(result, nals, count, out);
}

bool H264Encoder::Drain(Output& out, bool& more) {
    out = Output{};
    more = x264_->encoder_delayed_frames(encoder_) > 0;
    if (!more) return true;
    x264_picture_t done;
    x264_nal_t* nals = nullptr;
    int count = 0;
    const int result = x264_->encoder_encode(encoder_, &nals, &count, nullptr, &done);
    return Collect(result, nals, count, out);
}

}  // namespace video
