// RIFF WAVE decoding for the offline mixer.  Only the chunks it needs are
// read ("fmt " and "data"); every length is checked against the file.
#include "WaveClip.h"

#include <cstring>

namespace video {

namespace {

// The top byte is widened before its shift, since shifting it by 24 as an int could reach the sign
// bit.
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Format {
    int channels = 0, rate = 0, bits = 0;
};

// 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes 32512;
// 16-bit ones are already signed. `index` counts single samples, not frames.
int16_t SampleAt(const unsigned char* data, size_t index, int bits) {
    if (bits == 8) return static_cast<int16_t>((data[index] - 128) * 256);
    return static_cast<int16_t>(Le16(data + index * 2));
}

// Needs a checked format: the rate divides here. At 22050 Hz, 100 source frames give 200; output
// frame 3 falls at source 1 with remainder 22050, halfway between frames 1 and 2.
void Convert(const unsigned char* data, size_t frames, const Format& f, WaveClip& out) {
    // Each output frame takes the source position rate/kMixRate further on,
    // between two source frames linearly.
    const size_t outFrames = static_cast<size_t>(static_cast<uint64_t>(frames) * kMixRate / f.rate);
    out.samples.assign(outFrames * 2, 0);
    for (size_t i = 0; i < outFrames; ++i) {
        const uint64_t num = static_cast<uint64_t>(i) * f.rate;
        const size_t src = static_cast<size_t>(num / kMixRate);
        const int64_t frac = static_cast<int64_t>(num % kMixRate);
        // The last source frame has none after it and is blended with itself, which keeps the read
        // inside the data.
        const size_t next = src + 1 < frames ? src + 1 : src;
        for (int c = 0; c < 2; ++c) {
            const int ch = f.channels == 1 ? 0 : c;
            const int64_t a = SampleAt(data, src * f.channels + ch, f.bits);
            const int64_t b = SampleAt(data, next * f.channels + ch, f.bits);
            // The product can pass 32 bits (a difference of 65535 times a remainder up to 44099),
            // hence the 64-bit operands.
            out.samples[i * 2 + c] = static_cast<int16_t>(a + (b - a) * frac / kMixRate);
        }
    }
}

}  // namespace

// Walks the chunks, noting the format and where the sound lies, and converts only after both are
// checked, so `out` is untouched on failure.
bool DecodeWave(const std::string& bytes, WaveClip& out, std::string& why) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        why = "not a RIFF WAVE file";
        return false;
    }
    Format f;
    const unsigned char* data = nullptr;
    size_t dataLen = 0;
    for (size_t at = 12; at + 8 <= n;) {
        const uint32_t len = Le32(p + at + 4);
        const size_t body = at + 8;
        // Compared with what is left, not added to `body`, so a huge length cannot wrap round.
        if (len > n - body) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(p + at, "fmt ", 4) == 0 && len >= 16) {
            if (Le16(p + body) != 1) {
                why = "not plain PCM";
                return false;
            }
            f.channels = Le16(p + body + 2);
            f.rate = static_cast<int>(Le32(p + body + 4));
            f.bits = Le16(p + body + 14);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            data = p + body;
            dataLen = len;
        }
        // Chunks are padded to an even length: one of 5 bytes is followed by a pad byte that its
        // length leaves out.
        at = body + len + (len & 1);
    }
    // A missing format chunk leaves zeros and is refused here, as is a rate that turned negative
    // as an int.
    if (f.channels < 1 || f.channels > 2 || (f.bits != 8 && f.bits != 16) || f.rate < 1000 ||
        f.rate > 192000) {
        why = "not 8- or 16-bit mono or stereo PCM";
        return false;
    }
    if (!data) {
        why = "no sound data";
        return false;
    }
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames.
    Convert(data, dataLen / (f.channels * f.bits / 8), f, out);
    return true;
}

}  // namespace video
