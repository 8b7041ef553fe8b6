// Loudness figures of a raw capture of SDL's disk audio driver (signed
// 16-bit stereo at 44100 Hz), for the audio scripts to judge:
//   vantorel-pcm-stats FILE [FROM_SECONDS [TO_SECONDS]]
// prints one line of shell assignments:
//   seconds=S rms=R peak=P clipped=C loud=L windows=W
// where clipped counts samples at full scale and loud counts the 100 ms
// windows whose RMS exceeds 200 out of W windows.
//   vantorel-pcm-stats --envelope FILE [MILLISECONDS]
// prints the RMS of each window of MILLISECONDS (default 100), one a line,
// for comparing the shape of two captures.
//   vantorel-pcm-stats --onset FILE [LEVEL]
// prints the second of the capture where a sample first exceeds LEVEL
// (default 20), or -1 while none does: where a sound begins, found in the
// capture itself rather than by the clock of whoever started it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr int ChannelCount = 2;
constexpr int WindowSamples = SampleRate / 10 * ChannelCount;  // samples in 100 ms
constexpr double LoudRms = 200.0;

std::vector<int16_t> ReadAll(const char* path) {
    std::vector<int16_t> s;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return s;
    int16_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, sizeof buf[0], 4096, f)) > 0) s.insert(s.end(), buf, buf + n);
    std::fclose(f);
    return s;
}

double Rms(const int16_t* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace

int PrintEnvelope(const char* path, int milliseconds) {
    const std::vector<int16_t> all = ReadAll(path);
    const size_t window = size_t(SampleRate) * size_t(milliseconds) / 1000 * ChannelCount;
    for (size_t w = 0; w + window <= all.size(); w += window)
        std::printf("%d\n", int(Rms(&all[w], window)));
    return 0;
}

int PrintOnset(const char* path, int level) {
    const std::vector<int16_t> all = ReadAll(path);
    for (size_t i = 0; i < all.size(); ++i)
        if (std::abs(int(all[i])) > level) {
            std::printf("%.3f\n", double(i / ChannelCount) / SampleRate);
            return 0;
        }
    std::printf("-1\n");
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 3 && argc <= 4 && std::string(argv[1]) == "--onset")
        return PrintOnset(argv[2], argc == 4 ? std::atoi(argv[3]) : 20);
    const bool envelope = argc >= 2 && std::string(argv[1]) == "--envelope";
    const int ms = envelope && argc == 4 ? std::atoi(argv[3]) : 100;
    if (envelope && (argc == 3 || argc == 4) && ms >= 1 && ms <= 1000) return PrintEnvelope(argv[2], ms);
    if (envelope || argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: vantorel-pcm-stats FILE [FROM_SECONDS [TO_SECONDS]] | --envelope FILE [MILLISECONDS]"
                             " | --onset FILE [LEVEL]\n");
        return 2;
    }
    const std::vector<int16_t> all = ReadAll(argv[1]);
    const size_t frames = all.size() / ChannelCount;
    const double from = argc > 2 ? std::atof(argv[2]) : 0.0;
    const double to = argc > 3 ? std::atof(argv[3]) : double(frames) / SampleRate;
    const size_t a = std::min(frames, size_t(std::max(0.0, from) * SampleRate)) * ChannelCount;
    const size_t b = std::max(a, std::min(frames, size_t(std::max(0.0, to) * SampleRate)) * ChannelCount);

    int peak = 0;
    long clipped = 0;
    for (size_t i = a; i < b; ++i) {
        const int v = std::abs(int(all[i]));
        peak = std::max(peak, v);
        if (v >= 32767) ++clipped;
    }
    long loud = 0, windows = 0;
    for (size_t w = a; w + WindowSamples <= b; w += WindowSamples, ++windows)
        if (Rms(&all[w], WindowSamples) > LoudRms) ++loud;
    std::printf("seconds=%.2f rms=%d peak=%d clipped=%ld loud=%ld windows=%ld\n",
                double(b - a) / ChannelCount / SampleRate, int(Rms(all.data() + a, b - a)), peak, clipped,
                loud, windows);
    return 0;
}
