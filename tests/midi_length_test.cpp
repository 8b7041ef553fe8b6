// The length of a MIDI file as the music player times it: the last event of
// any track, through the tempo changes of all tracks.  A wrong answer either
// cuts the tune's end or brings back the silence before each restart.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MidiLength.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives the low n bytes of v, highest first, as MIDI files store numbers; Be(480, 2) is 0x01 0xE0.
Bytes Be(uint32_t v, int n) {
    Bytes b;
    for (int i = n - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The length is counted from the events, so it agrees with them; a test that needs a wrong length
// changes the bytes afterwards.
Bytes Track(const Bytes& events) { return Join({{'M', 'T', 'r', 'k'}, Be(uint32_t(events.size()), 4), events}); }

Bytes File(int format, int division, std::initializer_list<Bytes> tracks) {
    Bytes f = Join({{'M', 'T', 'h', 'd'}, Be(6, 4), Be(uint32_t(format), 2),
                    Be(uint32_t(tracks.size()), 2), Be(uint32_t(division), 2)});
    for (const Bytes& t : tracks) f = Join({f, Track(t)});
    return f;
}

const Bytes EndOfTrack{0x00, 0xFF, 0x2F, 0x00};
Bytes Tempo(uint8_t delta, uint32_t micros) { return Join({{delta, 0xFF, 0x51, 0x03}, Be(micros, 3)}); }

double Seconds(const Bytes& f) { return vplat::MidiFileSeconds(f.data(), f.size()); }

TEST(MidiLength, TimesTheLastEventThroughEveryTempoChange) {
    // 480 ticks a quarter.  Delta 0x83 0x60 is 480 ticks.
    const Bytes noteAndOff{0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0};  // off by running status
    struct Case {
        const char* what;
        Bytes file;
        double seconds;
    };
    // An end-of-track event that comes after the last note sets the length. 0x81 0x70 is 128 + 112
    // = 240 ticks, so that track lasts 1200 ticks, 1.0 second at 0.4 a quarter. 0x87 0x40 is 960
    // ticks, two quarters of 0.25 seconds. In the sysex case 0x60 is 96 ticks, one quarter at that
    // file's division.
    const Case cases[] = {
        {"no tempo: 120 beats per minute", File(0, 480, {Join({noteAndOff, EndOfTrack})}), 0.5},
        {"tempo at the start", File(0, 480, {Join({Tempo(0, 250000), noteAndOff, EndOfTrack})}), 0.25},
        {"tempo change half-way",
         File(0, 480, {Join({noteAndOff, Tempo(0, 1000000), {0x83, 0x60, 0x80, 60, 0}, EndOfTrack})}),
         0.5 + 1.0},
        {"tempo track first, the last event in a later track",
         File(1, 480, {Join({Tempo(0, 400000), EndOfTrack}),
                       Join({noteAndOff, noteAndOff, {0x81, 0x70, 0xFF, 0x2F, 0x00}})}),
         (480 * 2 + 240) * 0.4 / 480},
        {"a tempo change in a part track counts for all",
         File(1, 480, {Join({noteAndOff, EndOfTrack}), Join({Tempo(0, 250000), {0x87, 0x40, 0xFF, 0x2F, 0x00}})}),
         960 * 0.25 / 480},
        {"sysex, program change and pitch bend",
         File(0, 96, {Join({{0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xC0, 5, 0x60, 0xE0, 0, 64}, EndOfTrack})}),
         0.5},
    };
    for (const Case& c : cases) EXPECT_NEAR(Seconds(c.file), c.seconds, 1e-9) << c.what;
}

TEST(MidiLength, FilesThatCannotBeTimedAreRefused) {
    const Bytes good = File(0, 480, {Join({{0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0}, EndOfTrack})});
    Bytes cut = good;
    // Removes the end-of-track event but not its delta: 10 of the 13 bytes the track claims are
    // left.
    cut.resize(good.size() - 3);
    Bytes longTrack = good;
    // The header takes 14 bytes, the track's name 4 and its length 4, so offset 21 is the length's
    // lowest byte: 127 instead of 13.
    longTrack[21] = 0x7F;  // the track claims more bytes than the file holds
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0}},
        {"cut inside the track", cut},
        {"track longer than the file", longTrack},
        {"timed in SMPTE frames", File(0, 0xE728, {EndOfTrack})},
        {"data byte before any status", File(0, 480, {Join({{0x00, 60, 100}, EndOfTrack})})},
        {"delta time of five bytes", File(0, 480, {{0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00}})},
    };
    // A negative result is the refusal; a length of zero would fail here.
    for (const Case& c : cases) EXPECT_LT(Seconds(c.file), 0.0) << c.what;
    EXPECT_LT(vplat::MidiFileSeconds(nullptr, 10), 0.0);
    // The undamaged file is still timed, so its two damaged copies are refused for the damage
    // alone.
    EXPECT_NEAR(Seconds(good), 0.5, 1e-9);
}

TEST(MidiLength, TheGamesTuneIsTimedToItsBars) {
    std::ifstream in(std::filesystem::path(VANTOREL_DATA_DIR) / "music.mid", std::ios::binary);
    const Bytes tune{std::istreambuf_iterator<char>(in), {}};
    // A missing file reads as empty too, so the test stops here instead of reporting a wrong
    // length.
    ASSERT_FALSE(tune.empty());
    const double seconds = Seconds(tune);
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 240.0);
}

}  // namespace
