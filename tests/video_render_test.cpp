// Video rendering: the wave decoder, the offline mix (when a sound starts,
// how channels restart and add up), the picture scaler's colours, the
// blocks said unchanged, and the pictures' way to the encoder (lent to
// ffmpeg's pipe, or encoded here).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tools/video/Ffmpeg.h"
#include "../tools/video/H264Encoder.h"
#include "../tools/video/PictureRing.h"
#include "../tools/video/PictureScaler.h"
#include "../tools/video/Soundtrack.h"
#include "../tools/video/UnchangedBlocks.h"
#include "../tools/video/WaveClip.h"

namespace {

// A canonical PCM WAVE file of the given samples.
std::string Wave(int channels, int rate, int bits, const std::vector<int>& samples) {
    std::string data;
    for (int v : samples) {
        if (bits == 8) data.push_back(static_cast<char>(v));
        else {
            data.push_back(static_cast<char>(v & 0xFF));
            data.push_back(static_cast<char>((v >> 8) & 0xFF));
        }
    }
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const int align = channels * bits / 8;
    std::string fmt = le16(1) + le16(static_cast<uint16_t>(channels)) + le32(rate) +
                      le32(rate * align) + le16(static_cast<uint16_t>(align)) + le16(static_cast<uint16_t>(bits));
    std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(data.size()) + data;
    return "RIFF" + le32(body.size()) + body;
}

TEST(VideoWave, DecodesToStereoAtTheMixRate) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<int16_t> expect;
    } cases[] = {
        {"16-bit mono is doubled", Wave(1, 44100, 16, {1000, -2000}), {1000, 1000, -2000, -2000}},
        {"16-bit stereo is kept", Wave(2, 44100, 16, {5, -5, 7, -7}), {5, -5, 7, -7}},
        {"8-bit is centred and widened", Wave(1, 44100, 8, {128, 255, 0}), {0, 0, 127 * 256, 127 * 256, -32768, -32768}},
        // 22050 Hz: every source frame becomes two, the second halfway to the next.
        {"half rate is interpolated", Wave(1, 22050, 16, {0, 1000}), {0, 0, 500, 500, 1000, 1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        video::WaveClip clip;
        std::string why;
        ASSERT_TRUE(video::DecodeWave(c.file, clip, why)) << c.what << ": " << why;
        EXPECT_EQ(clip.samples, c.expect) << c.what;
    }
}

TEST(VideoWave, RefusesWhatItCannotPlay) {
    std::string truncated = Wave(1, 44100, 16, {1, 2, 3});
    truncated.resize(truncated.size() - 4);  // the data chunk now runs past the end
    std::string float32 = Wave(1, 44100, 16, {1});
    float32[20] = 3;  // format tag 3: IEEE float
    const struct {
        std::string file, reason;
    } cases[] = {
        {"", "not a RIFF WAVE file"},
        {"RIFF\x04\0\0\0WAVX", "not a RIFF WAVE file"},
        {truncated, "runs past the end"},
        {float32, "not plain PCM"},
        {Wave(3, 44100, 16, {1, 2, 3}), "mono or stereo"},
        {Wave(1, 44100, 24, {}), "mono or stereo"},
    };
    for (const auto& c : cases) {
        video::WaveClip clip;
        std::string why;
        EXPECT_FALSE(video::DecodeWave(c.file, clip, why)) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// A clip of `frames` stereo frames all at `level`.
video::WaveClip Flat(size_t frames, int16_t level) {
    video::WaveClip c;
    c.samples.assign(frames * 2, level);
    return c;
}

int16_t LeftAt(const std::vector<int16_t>& pcm, size_t frame) { return pcm[frame * 2]; }

TEST(VideoSoundtrack, AFrameSoundStartsWithItsPicture) {
    video::Soundtrack t;
    t.SetClip(3, Flat(100, 1000));
    std::vector<video::StartedChannels> started(5, 0);
    started[2] = 1u << 3;  // frame 3's audio service starts channel 3
    const auto pcm = t.Render(started, 1, 5);
    ASSERT_EQ(pcm.size(), 5u * video::SamplesPerFrame * 2);
    const size_t at = 2 * video::SamplesPerFrame;  // the first sample of frame 3's picture
    EXPECT_EQ(LeftAt(pcm, at - 1), 0);
    EXPECT_EQ(LeftAt(pcm, at), 1000);
    EXPECT_EQ(LeftAt(pcm, at + 99), 1000);
    EXPECT_EQ(LeftAt(pcm, at + 100), 0);  // the clip has ended
}

TEST(VideoSoundtrack, ARestartCutsTheChannelAndChannelsAddUpToTheClip) {
    video::Soundtrack t;
    t.SetClip(0, Flat(2000, 20000));
    t.SetClip(1, Flat(2000, 20000));
    t.SetClip(2, Flat(2000, -5));
    std::vector<video::StartedChannels> started(4, 0);
    started[0] = 1u << 0;
    started[1] = (1u << 0) | (1u << 1) | (1u << 2);  // channel 0 again, 1 and 2 join it
    const auto pcm = t.Render(started, 1, 4);
    const size_t f2 = video::SamplesPerFrame;
    EXPECT_EQ(LeftAt(pcm, f2 - 1), 20000);
    EXPECT_EQ(LeftAt(pcm, f2), 32767);  // 20000 + 20000 - 5, clipped
    // Restarted, channel 0 lasts 2000 frames from frame 2 on, not from frame 1.
    EXPECT_EQ(LeftAt(pcm, f2 + 1999), 32767);
    EXPECT_EQ(LeftAt(pcm, f2 + 2000), 0);
}

TEST(VideoSoundtrack, KeepsOnlyTheAskedFramesButMixesFromTheStart) {
    video::Soundtrack t;
    t.SetClip(5, Flat(3 * video::SamplesPerFrame, 77));
    std::vector<video::StartedChannels> started(6, 0);
    started[0] = 1u << 5;
    const auto pcm = t.Render(started, 3, 6);  // frames 3..6
    ASSERT_EQ(pcm.size(), 4u * video::SamplesPerFrame * 2);
    EXPECT_EQ(LeftAt(pcm, 0), 77);  // still sounding from frame 1
    EXPECT_EQ(LeftAt(pcm, video::SamplesPerFrame), 0);
}

// One picture converted into a buffer that held nothing before.
std::vector<uint8_t> Fresh(const std::vector<uint32_t>& pixels, int scale) {
    video::PictureScaler s;
    s.SetScale(scale);
    std::vector<uint8_t> out(s.PictureBytes());
    std::vector<uint32_t> shown(pixels.size(), video::PictureScaler::UnknownPixel);
    s.ConvertInto(pixels.data(), shown.data(), out.data());
    return out;
}

// The encoder's picture as its definition reads: every output pixel's Y' is
// that of the game pixel under it, every colour sample the rounded mean of
// the (up to) four output pixels it covers.
std::vector<uint8_t> Reference(const std::vector<uint32_t>& pixels, int scale) {
    const size_t s = static_cast<size_t>(scale), w = video::PictureWidth * s, h = video::PictureHeight * s;
    const size_t cw = (w + 1) / 2, ch = (h + 1) / 2;
    std::vector<uint8_t> out(w * h + 2 * cw * ch);
    auto at = [&](size_t x, size_t y) { return video::ToYcc(pixels[(y / s) * video::PictureWidth + x / s]); };
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) out[y * w + x] = at(x, y).y;
    for (size_t cy = 0; cy < ch; ++cy)
        for (size_t cx = 0; cx < cw; ++cx) {
            int b = 0, r = 0, n = 0;
            for (size_t y = cy * 2; y < std::min(h, cy * 2 + 2); ++y)
                for (size_t x = cx * 2; x < std::min(w, cx * 2 + 2); ++x, ++n) {
                    b += at(x, y).cb;
                    r += at(x, y).cr;
                }
            out[w * h + cy * cw + cx] = static_cast<uint8_t>((b + n / 2) / n);
            out[w * h + cw * ch + cy * cw + cx] = static_cast<uint8_t>((r + n / 2) / n);
        }
    return out;
}

std::vector<uint32_t> Noise(uint32_t seed) {
    std::vector<uint32_t> pixels(video::PictureWidth * video::PictureHeight);
    for (uint32_t& p : pixels) {
        seed = seed * 1103515245u + 12345u;
        p = (seed >> 8) & 0xFFFFFF;
    }
    return pixels;
}

TEST(VideoPicture, EvenScalesGiveOneColourSamplePerGamePixel) {
    std::vector<uint32_t> pixels(video::PictureWidth * video::PictureHeight, 0x000000);
    pixels[1] = 0xFFFFFF;            // (1, 0) white
    pixels[video::PictureWidth] = 0xFF0000;  // (0, 1) red
    const auto out = Fresh(pixels, 2);
    const size_t w = 1280, h = 960, cw = 640, ch = 480;
    ASSERT_EQ(out.size(), w * h + 2 * cw * ch);
    const uint8_t* y = out.data();
    const uint8_t* cb = y + w * h;
    const uint8_t* cr = cb + cw * ch;
    EXPECT_EQ(y[0], 16);  // black at TV range
    for (size_t i : {size_t{2}, size_t{3}, w + 2, w + 3}) EXPECT_EQ(y[i], 235) << i;
    EXPECT_EQ(y[4], 16);
    EXPECT_EQ(cb[1], 128);
    EXPECT_EQ(cr[1], 128);
    // Red: Y' about 63, Cb below the centre, Cr at the top of its range.
    EXPECT_NEAR(y[2 * w], 63, 1);
    EXPECT_NEAR(cb[cw], 102, 1);
    EXPECT_NEAR(cr[cw], 240, 1);
    EXPECT_EQ(cr[0], 128);
}

// A picture made before is brought up to date where the game picture
// changed (single pixels, a whole row, the last pixel, and back again):
// at every scale each result is the reference picture of what is shown
// now, on pictures of many colours in pixel-wide detail.
TEST(VideoPicture, APictureBroughtUpToDateIsTheReferencePicture) {
    const std::vector<uint32_t> first = Noise(12345);
    std::vector<uint32_t> second = first;
    second[0] = 0xFFFFFF;
    second[second.size() - 1] = 0xFF0000;
    for (int x = 0; x < video::PictureWidth; ++x) second[200 * video::PictureWidth + x] = 0x00FF00;
    second[7 * video::PictureWidth + 639] = first[7 * video::PictureWidth + 638];
    for (int scale : {1, 2, 3, 4}) {
        video::PictureScaler s;
        s.SetScale(scale);
        std::vector<uint8_t> picture(s.PictureBytes(), 0xAA);
        std::vector<uint32_t> shown(first.size(), video::PictureScaler::UnknownPixel);
        const std::vector<uint32_t>* sequence[] = {&first, &second, &first, &first};
        for (const std::vector<uint32_t>* now : sequence) {
            s.ConvertInto(now->data(), shown.data(), picture.data());
            EXPECT_EQ(shown, *now);
            EXPECT_TRUE(picture == Reference(*now, scale)) << "at " << scale << "x";
        }
    }
}

TEST(VideoPicture, OddScalesAverageTheColourTheyStraddle) {
    std::vector<uint32_t> pixels(video::PictureWidth * video::PictureHeight, 0x000000);
    pixels[0] = 0xFF0000;
    const auto out = Fresh(pixels, 1);
    const size_t w = 640, h = 480, cw = 320;
    const uint8_t* cr = out.data() + w * h + cw * (h / 2);
    // One red pixel of four: a quarter of the way from grey to red's Cr.
    EXPECT_NEAR(cr[0], 128 + (240 - 128) / 4, 1);
    EXPECT_EQ(cr[1], 128);
}

// Pictures are lent to ffmpeg's pipe rather than copied into it, from a ring
// that writes each over again while the encoder works behind: ffmpeg must
// still receive every picture as it was, each different from the last.
TEST(VideoPicture, PicturesLentThroughTheRingArriveAsTheyWere) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
    char dir[] = "/tmp/vantorel-video-ring.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string out = std::string(dir) + "/out.yuv";
    for (int scale : {1, 2}) {
        video::PictureScaler s;
        s.SetScale(scale);
        const std::string size = std::to_string(640 * scale) + "x" + std::to_string(480 * scale);
        video::Ffmpeg ffmpeg;
        std::string why;
        ASSERT_TRUE(ffmpeg.Start({"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", size, "-i",
                                  "pipe:0", "-c", "copy", "-f", "rawvideo", out},
                                 1, why))
            << why;
        video::PictureRing ring;
        ring.Reserve(s.PictureBytes(), ffmpeg.PipeBytes(video::Ffmpeg::Pictures));
        std::vector<uint8_t> expected;
        std::vector<uint32_t> pixels = Noise(7);
        const int frames = 3 * static_cast<int>(ring.Count()) + 2;
        for (int f = 0; f < frames; ++f) {
            for (size_t i = static_cast<size_t>(f) * 997; i < pixels.size(); i += 5003) pixels[i] ^= 0x804020;
            for (int x = 0; x < video::PictureWidth; ++x) pixels[static_cast<size_t>(f) * 7 * video::PictureWidth + x] = 0x102030 * f;
            const video::PictureRing::Slot slot = ring.Next();
            s.ConvertInto(pixels.data(), slot.shown, slot.picture);
            expected.insert(expected.end(), slot.picture, slot.picture + s.PictureBytes());
            ASSERT_TRUE(ffmpeg.Lend(video::Ffmpeg::Pictures, slot.picture, s.PictureBytes()));
        }
        ASSERT_TRUE(ffmpeg.Finish(why)) << why;
        std::ifstream f(out, std::ios::binary);
        const std::vector<uint8_t> got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        ASSERT_EQ(got.size(), expected.size()) << "at " << scale << "x";
        EXPECT_TRUE(got == expected) << "at " << scale << "x";
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

// A block is said unchanged exactly when none of the game pixels it covers
// (even in part, as at 3x, where a game pixel may straddle two blocks)
// changed; a picture that held nothing yet has no unchanged block.
TEST(VideoPicture, UnchangedBlocksAreThoseWhoseGamePixelsStayed) {
    const std::vector<uint32_t> before = Noise(99);
    struct Case {
        int x, y;
    };
    const Case changes[] = {{0, 0}, {639, 479}, {5, 10}, {8, 8}, {16, 31}, {333, 200}};
    for (int scale : {1, 2, 3, 4}) {
        const int across = 640 * scale / 16, down = 480 * scale / 16;
        std::vector<uint8_t> flags(static_cast<size_t>(across) * down, 0xEE);
        video::MarkUnchangedBlocks(before.data(), before.data(), scale, across, down, 1, flags.data());
        EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), across * down) << "at " << scale << "x";
        for (const Case& c : changes) {
            std::vector<uint32_t> now = before;
            now[static_cast<size_t>(c.y) * video::PictureWidth + c.x] ^= 0x010000;
            video::MarkUnchangedBlocks(now.data(), before.data(), scale, across, down, 1, flags.data());
            for (int by = 0; by < down; ++by)
                for (int bx = 0; bx < across; ++bx) {
                    // The block holds part of the changed game pixel's s x s square.
                    const bool covers = bx * 16 < (c.x + 1) * scale && (bx + 1) * 16 > c.x * scale &&
                                        by * 16 < (c.y + 1) * scale && (by + 1) * 16 > c.y * scale;
                    ASSERT_EQ(flags[static_cast<size_t>(by) * across + bx], covers ? 0 : 1)
                        << "pixel (" << c.x << ", " << c.y << ") at " << scale << "x, block (" << bx << ", " << by << ")";
                }
        }
        const std::vector<uint32_t> unknown(before.size(), video::PictureScaler::UnknownPixel);
        video::MarkUnchangedBlocks(before.data(), unknown.data(), scale, across, down, 1, flags.data());
        EXPECT_EQ(std::count(flags.begin(), flags.end(), 0), across * down) << "at " << scale << "x";
    }
}

// The stream x264 makes here, with blocks said unchanged, decodes (by
// ffmpeg, as a raw H.264 stream) to as many pictures as were given, each
// close to its own picture: a square that moves over a still background,
// over more frames than the encoder's threads keep in flight.
TEST(VideoPicture, AStreamEncodedHereDecodesToThePicturesGiven) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
    video::H264Encoder encoder;
    std::string why;
    ASSERT_TRUE(encoder.Open(640, 480, 50, 2, why)) << why;
    char dir[] = "/tmp/vantorel-video-h264.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string stream = std::string(dir) + "/out.h264", decoded = std::string(dir) + "/out.yuv";
    std::FILE* out = std::fopen(stream.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    video::PictureScaler s;
    s.SetScale(1);
    std::vector<uint8_t> picture(s.PictureBytes());
    std::vector<uint32_t> shown(video::PictureWidth * video::PictureHeight, video::PictureScaler::UnknownPixel);
    std::vector<uint32_t> pixels(shown.size());
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 40 % 7) * 0x203010;
    std::vector<std::vector<uint8_t>> given;
    const int frames = 12;
    for (int f = 0; f < frames; ++f) {
        for (int y = 100; y < 140; ++y)
            for (int x = 0; x < 40; ++x) pixels[static_cast<size_t>(y) * video::PictureWidth + 20 * f + x] = 0xF0E020;
        video::MarkUnchangedBlocks(pixels.data(), shown.data(), 1, encoder.BlocksAcross(), encoder.BlocksDown(),
                                   video::H264Encoder::BlockUnchanged, encoder.NextBlockFlags());
        s.ConvertInto(pixels.data(), shown.data(), picture.data());
        given.push_back(picture);
        video::H264Encoder::Output o;
        ASSERT_TRUE(encoder.Encode(picture.data(), o));
        if (o.size > 0) std::fwrite(o.bytes, 1, o.size, out);  // none while the encoder holds frames back
    }
    for (bool more = true; more;) {
        video::H264Encoder::Output o;
        ASSERT_TRUE(encoder.Drain(o, more));
        if (o.size > 0) std::fwrite(o.bytes, 1, o.size, out);
    }
    std::fclose(out);
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f h264 -i '" + stream + "' -f rawvideo -pix_fmt yuv420p '" +
                           decoded + "'").c_str()),
              0);
    std::ifstream f(decoded, std::ios::binary);
    const std::vector<uint8_t> got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(got.size(), given.size() * s.PictureBytes());
    for (int i = 0; i < frames; ++i) {
        double squares = 0;
        for (size_t k = 0; k < s.PictureBytes(); ++k) {
            const double d = double(got[i * s.PictureBytes() + k]) - given[i][k];
            squares += d * d;
        }
        const double psnr = 10 * std::log10(255.0 * 255.0 / std::max(squares / s.PictureBytes(), 1e-9));
        EXPECT_GT(psnr, 40) << "picture " << i;
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

}  // namespace
