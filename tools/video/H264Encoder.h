// The pictures of a video encoded to H.264 in the program itself, by x264
// with the settings ffmpeg was given before (its fastest preset, a constant
// quantiser, BT.709 in TV range): only the small encoded stream goes on to
// ffmpeg, which puts it in the file beside the sound.  Each picture can say
// which of its 16 x 16 blocks are as in the picture before, and x264 then
// repeats those blocks instead of searching them again (from their second
// unchanged picture on: a block repeated at once would keep its first
// coding, a little below what the videos had before).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// x264's own header stays out of here: the browser build, which has no
// video, includes the recorder's header.
struct x264_t;

namespace video {

class H264Encoder {
public:
    H264Encoder() = default;
    H264Encoder(const H264Encoder&) = delete;
    H264Encoder& operator=(const H264Encoder&) = delete;
    ~H264Encoder();

    // Starts an encoder for `width` x `height` pictures (Y'CbCr 4:2:0,
    // planes one after the other) at `fps`, on up to `threads` threads;
    // false with the reason when x264 cannot be loaded or refuses.
    bool Open(int width, int height, int fps, int threads, std::string& why);
    // Blocks of 16 x 16 pixels across and down.
    int BlocksAcross() const { return blocksAcross_; }
    int BlocksDown() const { return blocksDown_; }
    // Where to say, for the next picture, which blocks are as they were in
    // the picture before (BlockUnchanged) and which are not (0); one byte a
    // block, row after row.  Left as it is, no block is said unchanged.
    uint8_t* NextBlockFlags() { return blockFlags_[nextFlags_].data(); }
    static constexpr uint8_t BlockUnchanged = 1;  // x264's X264_MBINFO_CONSTANT

    // The encoded bytes a call gave, valid until the next call.
    struct Output {
        const uint8_t* bytes = nullptr;
        size_t size = 0;
    };
    // Encodes one picture; what comes out (perhaps of an earlier picture:
    // threads keep a few in flight) is in `out`.  False when x264 failed.
    bool Encode(const uint8_t* picture, Output& out);
    // The next of the pictures still in flight once all were given; false
    // in `more` once there are none.  False when x264 failed.
    bool Drain(Output& out, bool& more);

private:
    const struct X264Calls* x264_ = nullptr;
    x264_t* encoder_ = nullptr;
    int width_ = 0, height_ = 0, blocksAcross_ = 0, blocksDown_ = 0;
    int64_t pictures_ = 0;
    // x264 reads a picture's block flags while it encodes it, after the
    // call that gave them returned: one set for each picture in flight.
    std::vector<std::vector<uint8_t>> blockFlags_;
    size_t nextFlags_ = 0;
    std::vector<uint8_t> stillBefore_;  // the blocks said unchanged in the picture before
};

}  // namespace video
