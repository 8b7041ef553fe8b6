// vantorel-audio-measure: the figures docs/audio.md reports, from captures
// of SDL's disk audio driver (tools/measure-audio.sh makes them).
//
//   vantorel-audio-measure report EFFECTS.raw TIMES GAME.raw MUSIC.mid WAVE_DIR
//   vantorel-audio-measure length MUSIC.mid      the tune's seconds
//   vantorel-audio-measure parts MUSIC.mid        each part's loudness alone
//   vantorel-audio-measure waves WAVE_DIR        the effects' files measured alone
//   vantorel-audio-measure play PLAY.raw TUNE.raw TRACE WAVE_DIR
//                                                 a whole game against its tune
//
// EFFECTS.raw holds the twelve effects played one by one, TIMES their
// "effect I FROM_MS TO_MS" lines; GAME.raw the real game's output from its
// start through at least one restart of the tune; MUSIC.mid the tune it
// played; WAVE_DIR the effects' files, summed into piles from their first
// samples as the mixer starts them.  Prints Markdown tables: each effect's length, peak, loudness
// (its loudest 400 ms, and its loudest 3 s played once) and band shares;
// the tune's loudness, range, peak and bands; the silence at the loop
// seam; and the peaks when the loudest effects land on the loudest
// stretch of the tune.  Exit status 1 when a file cannot be read.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MidiLength.h"
#include "Bands.h"
#include "Capture.h"
#include "Loudness.h"
#include "Parts.h"
#include "Piles.h"
#include "PlayMix.h"
#include "Silence.h"
#include "SoundFonts.h"

namespace audiomeasure {

namespace {

// An effect's place in this list is its number: the TIMES lines, the piles, the game trace and the
// fixed indexes in Play all rely on it. Reordering a name silently moves figures to another
// effect. The name plus ".wav" is also the file looked for in WAVE_DIR.
constexpr std::array<const char*, 12> Names{"click05", "click06", "guard01", "metal04",
                                             "slash01", "piko1",   "hit01",   "metal01",
                                             "laser03", "bom03",   "bom04",   "bse15"};

// Sets of effects that one moment of play can start together.
struct Pile {
    // Printed as it stands in the first column of the piles table.
    const char* when;
    // Indexes into Names: {8, 4, 2} is laser03, slash01 and guard01.
    std::vector<int> effects;
};
const std::array<Pile, 5> Piles{{
    {"bomb: release, kills, shot hits", {8, 4, 2}},
    {"ship destroyed among kills and shot hits", {10, 4, 2}},
    {"ship damaged among kills and shot hits", {9, 4, 2}},
    {"hyper mode: start, grazes, shot hits", {11, 6, 2}},
    {"grazing under fire, frame after frame: grazes, shot hits", {6, 2}},
}};

// Holds each effect twice: `sound` is cut from the capture and gives the figures of the effects
// table, `wave` is read from the file and goes into the piles. The piles need the file because
// `sound` is trimmed at its front, which would shift the effects against each other.
struct Effect {
    Capture sound, wave;
    // -99 stands for "not measured" and stays when the times name no such effect or its stretch is
    // silent.
    double peak = 0, loudness = -99, shortTerm = -99;
    std::array<double, 4> bands{};
};

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& why) {
    std::fprintf(stderr, "vantorel-audio-measure: %s\n", why.c_str());
    return 1;
}

// Cuts each effect out of the capture by its times, trimmed to its sound.
std::vector<Effect> CutEffects(const Capture& all, const std::string& timesPath) {
    // One slot for each name, whatever the times file lists, so the result can be indexed like
    // Names.
    std::vector<Effect> effects(Names.size());
    std::ifstream in(timesPath);
    std::string word;
    int i = 0;
    double from = 0, to = 0;
    // Reading stops at the first entry that is not a word and three numbers. The times are in
    // milliseconds: an effect logged from 1000 to 1500 is searched for between 0.95 s and 1.7 s of
    // the capture.
    while (in >> word >> i >> from >> to) {
        // The index is checked before it is used, since it comes straight from the file.
        if (word != "effect" || i < 0 || i >= int(Names.size())) continue;
        // The capture starts a little before the probe's clock.
        const Capture around = all.Slice(from / 1000 - 0.05, to / 1000 + 0.2);
        // The span counts from the start of `around`, not of the whole capture, so the cut below
        // has to be made from `around` too.
        const Stretch span = SoundingSpan(around);
        Effect& e = effects[size_t(i)];
        e.sound = around.Slice(span.from, span.from + span.seconds);
        // Measuring an empty sound would give the floor of the scale, about -120.7 LUFS, instead
        // of the -99 mark.
        if (e.sound.left.empty()) continue;
        e.peak = PeakOf(e.sound);
        e.loudness = MomentaryMax(e.sound);
        // A sound shorter than 3 s is measured as one window padded with silence, so its energy is
        // spread over the full 3 s. An effect under 400 ms therefore reads 8.75 LU lower here than
        // in its momentary figure, the ratio of the windows being 7.5. There is always at least
        // one window, so max_element has something to point at.
        const std::vector<double> st = ShortTerm(e.sound);
        e.shortTerm = *std::max_element(st.begin(), st.end());
        e.bands = BandShares(e.sound.Mono());
    }
    return effects;
}

// Takes its own copy, because callers still need their values in time order. The position is
// rounded down and nothing is interpolated: the median of ten values is the one at index 4, the
// fifth smallest.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return -99;
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

// `tuneShortTerm` is the reference of the "vs tune" column; Report passes the median of the tune's
// 3 s windows.
void PrintEffects(const std::vector<Effect>& effects, double tuneShortTerm) {
    std::printf("| effect | length | peak dBFS | loudest 400 ms LUFS | vs tune LU | loudest 3 s LUFS | <100 Hz | 100-300 Hz | 300 Hz-4 kHz | >4 kHz |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    double loudest = -99, softest = 0, loudest3 = -99, softest3 = 0;
    for (size_t i = 0; i < effects.size(); ++i) {
        const Effect& e = effects[i];
        // A positive difference means the effect stands above the tune: -15.0 against -18.0 prints
        // +3.0.
        std::printf("| `%s` | %.0f ms | %.1f | %.1f | %+.1f | %.1f | %.0f %% | %.0f %% | %.0f %% | %.0f %% |\n",
                    Names[i], e.sound.Seconds() * 1000, Dbfs(e.peak), e.loudness,
                    e.loudness - tuneShortTerm, e.shortTerm, 100 * e.bands[0], 100 * e.bands[1],
                    100 * e.bands[2], 100 * e.bands[3]);
        loudest = std::max(loudest, e.loudness);
        softest = std::min(softest, e.loudness);
        loudest3 = std::max(loudest3, e.shortTerm);
        softest3 = std::min(softest3, e.shortTerm);
    }
    // The spread is the loudest minus the softest effect: -12 and -20 LUFS make 8 LU. The 3 s
    // figures also take an effect's length into account, so the two spreads can differ.
    std::printf("\nSpread of the effects' loudness: %.1f LU over their loudest 400 ms (%.1f to %.1f LUFS); "
                "%.1f LU over 3 s windows of each played once in silence (%.1f to %.1f).\n\n",
                loudest - softest, softest, loudest, loudest3 - softest3, softest3, loudest3);
}

// The softest 10 ms of a stretch, by its peak.
double QuietestPeak(const Capture& c) {
    // 441 samples.
    const size_t block = Rate / 100;
    // Full scale is the starting value, and it is also what a stretch shorter than one block
    // returns.
    double quietest = 1.0;
    // Blocks follow each other without overlap, and a remainder shorter than 10 ms is left out.
    for (size_t at = 0; at + block <= c.left.size(); at += block)
        quietest = std::min(quietest, PeakOf(c.Slice(double(at) / Rate, double(at + block) / Rate)));
    return quietest;
}

// Callers take a result of zero or less as a file that cannot be timed.
double TuneSeconds(const std::string& midiPath) {
    std::ifstream midi(midiPath, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(midi), {}};
    return vplat::MidiFileSeconds(bytes.data(), bytes.size());
}

// Prints the bare number of seconds and nothing else on standard output.
int Length(const std::string& midiPath) {
    const double seconds = TuneSeconds(midiPath);
    if (seconds <= 0) return Fail("cannot time " + midiPath);
    std::printf("%.3f\n", seconds);
    return 0;
}

// Renders the tune itself and so needs a soundfont but no capture.
int Parts(const std::string& midiPath) {
    std::ifstream in(midiPath, std::ios::binary);
    const std::string midi{std::istreambuf_iterator<char>(in), {}};
    std::string why;
    std::vector<std::string> complaints;
    const std::string font = vplat::FindSoundFont("", complaints);
    if (font.empty()) return Fail("no General MIDI soundfont found to render " + midiPath);
    const std::vector<PartLoudness> parts = MeasureParts(midi, font, why);
    if (parts.empty()) return Fail(midiPath + ": " + why);
    std::printf("| part, rendered alone | integrated LUFS | against the whole LU | peak dBFS | centroid Hz | short-term range LU |\n|---|---|---|---|---|---|\n");
    // The first entry is the whole tune, so its own row shows +0.0 and every other row its
    // distance from it: a part at -22 LUFS in a tune at -16 prints -6.0.
    for (const PartLoudness& p : parts)
        std::printf("| %s | %.1f | %+.1f | %.1f | %.0f | %.1f |\n", p.name.c_str(), p.integratedLufs,
                    p.integratedLufs - parts[0].integratedLufs, p.peakDbfs, p.centroidHz, p.shortTermRange);
    return 0;
}

// The file checks come before the first table, so a failure there leaves standard output empty.
int Report(const std::string& effectsPath, const std::string& timesPath, const std::string& gamePath,
           const std::string& midiPath, const std::string& waveDir) {
    const Capture effectsCapture = ReadCapture(effectsPath);
    const Capture game = ReadCapture(gamePath);
    const double tuneSeconds = TuneSeconds(midiPath);
    if (effectsCapture.left.empty()) return Fail("cannot read " + effectsPath);
    if (game.left.empty()) return Fail("cannot read " + gamePath);
    if (tuneSeconds <= 0) return Fail("cannot time " + midiPath);
    std::vector<Effect> effects = CutEffects(effectsCapture, timesPath);
    // All the wave files are loaded here, ahead of the piles that add them up.
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::string path = waveDir + "/" + Names[i] + ".wav";
        effects[i].wave = ReadMonoWave(path);
        if (effects[i].wave.left.empty()) return Fail("cannot read " + path);
    }

    // The first run of the tune: from the game's first sound, the file's length.
    const double start = SoundingSpan(game).from;
    // From here on, times within `tune` count from its first sound, while those of `game` count
    // from the start of the capture.
    const Capture tune = game.Slice(start, start + tuneSeconds);
    const std::vector<double> shortTerm = ShortTerm(tune);
    // Kept as an index because it gives both the loudness and the time of the window.
    const auto loudestAt = std::max_element(shortTerm.begin(), shortTerm.end()) - shortTerm.begin();
    // Window i starts at i * 0.1 s, the hop of ShortTerm: index 120 is the stretch from 12.0 to
    // 15.0 s.
    const Capture loudestStretch = tune.Slice(double(loudestAt) * 0.1, double(loudestAt) * 0.1 + 3.0);
    const double median = Percentile(shortTerm, 0.5);
    PrintEffects(effects, median);

    // Both channels are averaged first, so the bands describe what a single speaker would get.
    const std::array<double, 4> bands = BandShares(tune.Mono());
    std::printf("| tune | length | integrated LUFS | short-term LUFS: quietest 10 %% / median / loudest | peak dBFS | clipped | <100 Hz | 100-300 Hz | 300 Hz-4 kHz | >4 kHz |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    std::printf("| first run | %.1f s | %.1f | %.1f / %.1f / %.1f | %.1f | %ld | %.0f %% | %.0f %% | %.0f %% | %.0f %% |\n\n",
                tuneSeconds, Integrated(tune), Percentile(shortTerm, 0.1), median,
                shortTerm.empty() ? -99 : shortTerm[size_t(loudestAt)], Dbfs(PeakOf(tune)),
                ClippedSamples(tune), 100 * bands[0], 100 * bands[1], 100 * bands[2], 100 * bands[3]);

    std::printf("Short-term loudness every 10 s of the first run (LUFS):");
    // 100 windows of 0.1 s make 10 s, so index 300 is the window from 30 to 33 s.
    for (size_t i = 0; i < shortTerm.size(); i += 100) std::printf(" %.0f", shortTerm[i]);
    std::printf("\n\n");

    // The tune's end on the clock of `game`, which the seam searches below use.
    const double end = start + tuneSeconds;
    const Stretch seam = LongestSilence(game, end - 5, end + 5);
    // Starts at the first sound, so that the silence before the tune is not taken for a gap in it.
    const Stretch anywhere = LongestSilence(game, start, game.Seconds());
    // Gives the start of a silence, or a dash when none was found, as a time of 0 would look like
    // a real place.
    auto at = [](const Stretch& st) {
        char text[32] = "-";
        if (st.seconds > 0) std::snprintf(text, sizeof text, "%.2f s", st.from);
        return std::string(text);
    };
    std::printf("| silence (below -60 dBFS) | longest | at |\n|---|---|---|\n");
    std::printf("| at the loop seam (file end ± 5 s) | %.0f ms | %s |\n", seam.seconds * 1000, at(seam).c_str());
    std::printf("| anywhere after the first sound (%.0f s captured) | %.0f ms | %s |\n\n",
                game.Seconds(), anywhere.seconds * 1000, at(anywhere).c_str());
    // Gives a level even where the seam never falls below the silence threshold and the table
    // above has nothing to show.
    std::printf("Quietest 10 ms from the file's end to 1.5 s after it (the poll's wait, the "
                "restart): peak %.1f dBFS.\n\n", Dbfs(QuietestPeak(game.Slice(end, end + 1.5))));

    std::printf("| effects started together | peak alone dBFS | largest sum on the tune's loudest 3 s, dBFS |\n|---|---|---|\n");
    for (const Pile& pile : Piles) {
        std::string names;
        for (int i : pile.effects) names += std::string(names.empty() ? "" : " + ") + "`" + Names[size_t(i)] + "`";
        std::vector<const Capture*> sounds;
        // These point into `effects`, which must not grow or shrink while they are in use.
        for (int i : pile.effects) sounds.push_back(&effects[size_t(i)].wave);
        // The sum is not limited to full scale, so the printed level can be above 0 dBFS: two
        // samples of 0.8 make 1.6, or +4.1 dBFS.
        const Capture sum = SumOf(sounds);
        std::printf("| %s (%s) | %.1f | %.1f |\n", pile.when, names.c_str(), Dbfs(PeakOf(sum)),
                    Dbfs(PeakOnMusic(loudestStretch, sum)));
    }
    // The level to compare the last column with: the difference is what the pile adds.
    std::printf("\nThe tune's peak in its loudest 3 s: %.1f dBFS.\n", Dbfs(PeakOf(loudestStretch)));
    return 0;
}


// The effects' files themselves, as the mixer would play each once.
int Waves(const std::string& waveDir) {
    std::printf("| effect | length | peak dBFS | loudest 400 ms LUFS | <100 Hz | 60-120 Hz | 100-300 Hz | 300 Hz-4 kHz | >4 kHz |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    // Each row is printed as soon as its file is measured, so a missing file ends the table after
    // the rows before it.
    for (const char* name : Names) {
        const std::string path = waveDir + "/" + name + ".wav";
        const Capture wave = ReadMonoWave(path);
        if (wave.left.empty()) return Fail("cannot read " + path);
        // Both channels of a mono wave are the same, so the left one will do without averaging.
        const std::array<double, 4> b = BandShares(wave.left);
        // The 60-120 Hz share overlaps the two bands beside it and must not be added to the
        // others.
        std::printf("| `%s` | %.0f ms | %.1f | %.1f | %.0f %% | %.0f %% | %.0f %% | %.0f %% | %.0f %% |\n", name,
                    wave.Seconds() * 1000, Dbfs(PeakOf(wave)), MomentaryMax(wave), 100 * b[0],
                    100 * ShareBetween(wave.left, 60, 120), 100 * b[1], 100 * b[2], 100 * b[3]);
    }
    return 0;
}

// A whole scripted game: PLAY.raw with effects and tune, TUNE.raw the same
// game with the tune alone, TRACE its state trace (which effects started
// when), WAVE_DIR the effects' files.
int Play(const std::string& playPath, const std::string& tunePath, const std::string& tracePath,
         const std::string& waveDir) {
    const Capture play = ReadCapture(playPath), tune = ReadCapture(tunePath);
    if (play.left.empty()) return Fail("cannot read " + playPath);
    if (tune.left.empty()) return Fail("cannot read " + tunePath);
    // There is one entry for each line of the trace, even without sounds, so empty means that no
    // line could be read.
    const std::vector<std::vector<int>> starts = StartsOfTrace(tracePath);
    if (starts.empty()) return Fail("cannot read " + tracePath);
    std::array<Capture, EffectCount> waves;
    // Loaded in the order of Names, because the trace's numbers index this array directly.
    for (size_t i = 0; i < waves.size(); ++i) {
        const std::string path = waveDir + "/" + Names[i] + ".wav";
        waves[i] = ReadMonoWave(path);
        if (waves[i].left.empty()) return Fail("cannot read " + path);
    }
    const std::vector<double> over = LoudnessOverTune(play, tune);
    std::printf("| capture | seconds | integrated LUFS | peak dBFS | clipped |\n|---|---|---|---|---|\n");
    // The pairs hold pointers, so neither capture is copied for the loop.
    for (const auto& [name, c] : {std::pair{"play (effects and tune)", &play}, std::pair{"tune alone", &tune}})
        std::printf("| %s | %.0f | %.1f | %.1f | %ld |\n", name, c->Seconds(), Integrated(*c),
                    Dbfs(PeakOf(*c)), ClippedSamples(*c));
    // Only seconds in which both captures are above -70 LUFS are counted, so the printed number
    // can be smaller than the length of the game.
    std::printf("\nPlay over the tune alone, short-term loudness at each second: %+.1f / %+.1f / %+.1f LU "
                "(10 %% / median / 90 %% of %zu seconds).\n\n",
                Percentile(over, 0.1), Percentile(over, 0.5), Percentile(over, 0.9), over.size());

    const std::array<EffectShare, EffectCount> shares = SharesOf(starts, waves);
    // The shares are relative to the effects' own sum, without the tune: an effect with 3 of 12
    // units of energy gets 25 %. Effects that never started get no row.
    double total = 0;
    for (const EffectShare& s : shares) total += s.energy;
    std::printf("| effect | starts | share of the effects' energy | loudest 400 ms LUFS |\n|---|---|---|---|\n");
    for (size_t i = 0; i < shares.size(); ++i)
        if (shares[i].starts > 0)
            std::printf("| `%s` | %d | %.0f %% | %.1f |\n", Names[i], shares[i].starts,
                        total > 0 ? 100 * shares[i].energy / total : 0.0, MomentaryMax(waves[i]));
    // Index 4 is slash01 and index 2 guard01, so this line depends on the order of Names. A
    // positive figure means the kill is louder.
    std::printf("\nA kill over a shot hit (loudest 400 ms): %+.1f LU.\n",
                MomentaryMax(waves[4]) - MomentaryMax(waves[2]));
    return 0;
}

}  // namespace

}  // namespace audiomeasure

int main(int argc, char** argv) {
    // argc counts the program's name and the command, so five paths make 7.
    if (argc == 7 && std::string(argv[1]) == "report")
        return audiomeasure::Report(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (argc == 3 && std::string(argv[1]) == "length") return audiomeasure::Length(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "parts") return audiomeasure::Parts(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "waves") return audiomeasure::Waves(argv[2]);
    if (argc == 6 && std::string(argv[1]) == "play")
        return audiomeasure::Play(argv[2], argv[3], argv[4], argv[5]);
    std::fprintf(stderr,
                 "usage: vantorel-audio-measure report EFFECTS.raw TIMES GAME.raw MUSIC.mid WAVE_DIR\n"
                 "       vantorel-audio-measure length MUSIC.mid\n"
                 "       vantorel-audio-measure parts MUSIC.mid\n"
                 "       vantorel-audio-measure waves WAVE_DIR\n"
                 "       vantorel-audio-measure play PLAY.raw TUNE.raw TRACE WAVE_DIR\n");
    // Distinct from the 1 that Fail returns, so a script can tell wrong usage from a file that
    // cannot be used.
    return 2;
}
