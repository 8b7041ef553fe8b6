/*
 * Splits a MIDI file into its chunks and builds a small file in memory for each track, made of the
 * header, the first track and that one. Each of these, and first the untouched file, is rendered
 * block by block into a capture and measured with the same functions as recorded sound. Nothing is
 * written to disk, and a failure at any step drops all results and leaves the reason in `why`.
 */
#include "Parts.h"

#include <algorithm>

#include "Bands.h"

#include <cstdint>

#include "Capture.h"
#include "Loudness.h"
#include "Tune.h"

namespace audiomeasure {

namespace {

struct Chunk {
    size_t at = 0, size = 0;  // the whole chunk, its 8-byte head included
};

// Reads n bytes, highest first. The cast keeps bytes above 127 from being extended with sign bits.
uint32_t Be(const std::string& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

// The header and the track chunks; empty when the layout is broken.
std::vector<Chunk> Chunks(const std::string& midi) {
    std::vector<Chunk> chunks;
    size_t at = 0;
    while (at + 8 <= midi.size()) {
        const size_t size = 8 + size_t(Be(midi, at + 4, 4));
        // A chunk that claims more bytes than are left makes the whole file invalid.
        if (size > midi.size() - at) return {};
        chunks.push_back({at, size});
        at += size;
    }
    // The chunks must fill the file exactly, with the header and at least one track.
    if (at != midi.size() || chunks.size() < 2 || midi.compare(0, 4, "MThd") != 0) return {};
    return chunks;
}

// The track's name from its first name event, or its number.
std::string TrackName(const std::string& midi, const Chunk& c, size_t index) {
    const std::string track = midi.substr(c.at + 8, c.size - 8);
    const size_t name = track.find("\xFF\x03");
    // Also covers an event cut off before its length byte, which the next line reads.
    if (name == std::string::npos || name + 3 > track.size()) return "track " + std::to_string(index);
    return track.substr(name + 3, uint8_t(track[name + 2]));
}

// The header with two tracks, the tempo track and `c`.
std::string Alone(const std::string& midi, const std::vector<Chunk>& chunks, const Chunk& c) {
    std::string header = midi.substr(chunks[0].at, chunks[0].size);
    // Bytes 10 and 11 hold the track count, high byte first, and must match the two tracks that
    // follow.
    header[10] = 0;
    header[11] = 2;
    return header + midi.substr(chunks[1].at, chunks[1].size) + midi.substr(c.at, c.size);
}

bool Render(const std::string& midi, const std::string& soundFont, PartLoudness& out, std::string& why) {
    video::Tune tune;
    if (!tune.Open(midi, soundFont, why)) return false;
    tune.Start();
    constexpr int Block = 4410;
    std::vector<int32_t> mix(2 * Block);
    Capture c;
    while (tune.Playing()) {
        // The same buffer serves every block, so it is cleared before each.
        std::fill(mix.begin(), mix.end(), 0);
        tune.AddTo(mix.data(), Block);
        for (int i = 0; i < Block; ++i) {
            // The 32-bit sum is scaled without clipping: 16384 becomes 0.5, and peaks beyond full
            // scale stay visible.
            c.left.push_back(float(mix[size_t(2 * i)] / FullScale));
            c.right.push_back(float(mix[size_t(2 * i + 1)] / FullScale));
        }
    }
    out.integratedLufs = Integrated(c);
    out.peakDbfs = Dbfs(PeakOf(c));
    out.centroidHz = CentroidHz(c.Mono());
    std::vector<double> st = ShortTerm(c);
    std::sort(st.begin(), st.end());
    // With 50 windows this is the loudest minus the one at index 5.
    if (!st.empty()) out.shortTermRange = st.back() - st[st.size() / 10];
    return true;
}

}  // namespace

std::vector<PartLoudness> MeasureParts(const std::string& midi, const std::string& soundFont,
                                       std::string& why) {
    const std::vector<Chunk> chunks = Chunks(midi);
    if (chunks.empty()) {
        why = "not a Standard MIDI File with tracks";
        return {};
    }
    std::vector<PartLoudness> parts(1);
    parts[0].name = "whole";
    if (!Render(midi, soundFont, parts[0], why)) return {};
    // Chunk 0 is the header and chunk 1 the track that Alone puts into every file, so parts start
    // at 2.
    for (size_t i = 2; i < chunks.size(); ++i) {
        PartLoudness p;
        p.name = TrackName(midi, chunks[i], i - 1);
        if (!Render(Alone(midi, chunks, chunks[i]), soundFont, p, why)) return {};
        parts.push_back(p);
    }
    return parts;
}

}  // namespace audiomeasure
