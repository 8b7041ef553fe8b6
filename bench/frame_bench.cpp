// The frame routine of play in a dense scene: 30 enemies, 250+ bullets and
// items, 80+ effects, 40 stars and the HUD text.  The field is topped up
// between frames (not timed) so every timed frame is as busy.
#include <benchmark/benchmark.h>

#include <chrono>

#include "SyokikaUnit.h"
#include "bench_game.h"
#include "dense_scene.h"
#include "sprprocess.h"
#include "template.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t Ns(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count();
}

// Sums of the per-frame slot counts, turned into means by Report: 30 enemies after one frame and
// 28 after the next are reported as 29.
struct Totals {
    double enemies = 0, bullets = 0, effects = 0, stars = 0, text = 0, shots = 0, visible = 0;
    void Add(const bench::SceneCounts& c) {
        enemies += c.enemies;
        bullets += c.bulletsAndItems;
        effects += c.effects;
        stars += c.stars;
        text += c.text;
        shots += c.shots;
        visible += c.visible;
    }
    void Report(benchmark::State& state, int64_t frames) const {
        // With no frames the sums are divided by 1, so the counters read 0 instead of NaN.
        const double n = frames ? static_cast<double>(frames) : 1.0;
        state.counters["enemies"] = enemies / n;
        state.counters["bullets_items"] = bullets / n;
        state.counters["effects"] = effects / n;
        state.counters["stars"] = stars / n;
        state.counters["text"] = text / n;
        state.counters["shots"] = shots / n;
        state.counters["visible"] = visible / n;
    }
};

// The whole frame routine as the game runs it (clear, PlayTick, draw,
// present, audio service, input sample).
void BM_DensePlayFrame(benchmark::State& state) {
    bench::EnterDensePlay(1500);
    Totals seen;
    int64_t frames = 0, ns = 0;
    bool done = false;
    for (auto _ : state) {
        // Must stay ahead of t0: the spawning is not part of the frame's cost. It also resets
        // PlayerLife, which keeps the ship alive through a long run.
        bench::TopUpDenseScene();
        const auto t0 = Clock::now();
        IdleLoop(done);
        const auto t1 = Clock::now();
        ns += Ns(t0, t1);
        // The library takes seconds, hence the 1e-9. Under UseManualTime this value is the
        // iteration's time, so the top-up and the counting stay out of the result.
        state.SetIterationTime(static_cast<double>(Ns(t0, t1)) * 1e-9);
        seen.Add(bench::CountScene());
        ++frames;
    }
    seen.Report(state, frames);
    const double us = static_cast<double>(ns) * 1e-3 / static_cast<double>(frames ? frames : 1);
    state.counters["frame_us"] = us;
    // The share of a 20 ms frame, which is 20000 microseconds: a mean of 500 gives 2.5 percent.
    state.counters["of_20ms_pct"] = us / 20000.0 * 100.0;
    // Looked at once, after the last frame. A 0 means the game had left play by then, so the means
    // may include frames that were not play.
    state.counters["still_play"] = GameState == StatePlay ? 1 : 0;
}
BENCHMARK(BM_DensePlayFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same frame taken apart, to show where its time goes.
void BM_DensePlayFrameParts(benchmark::State& state) {
    bench::EnterDensePlay(1500);
    int64_t clear = 0, tick = 0, draw = 0, flip = 0, rest = 0, frames = 0;
    for (auto _ : state) {
        bench::TopUpDenseScene();
        const auto t0 = Clock::now();
        Form1->DDDD1->ClearBack();
        const auto t1 = Clock::now();
        PlayTick();
        const auto t2 = Clock::now();
        Sprites->DrawAll();
        const auto t3 = Clock::now();
        Form1->DDDD1->Flip();
        const auto t4 = Clock::now();
        // The parts are called directly here instead of through IdleLoop, so the loop advances the
        // frame counter itself.
        FrameCount += 1;
        Form1->ServiceAudio();
        Form1->WaitInput(20);
        const auto t5 = Clock::now();
        // Neighbouring parts share a time stamp, so the five add up to the whole t0 to t5 passed
        // to SetIterationTime.
        clear += Ns(t0, t1);
        tick += Ns(t1, t2);
        draw += Ns(t2, t3);
        flip += Ns(t3, t4);
        rest += Ns(t4, t5);
        state.SetIterationTime(static_cast<double>(Ns(t0, t5)) * 1e-9);
        ++frames;
    }
    // Averages and converts from nanoseconds to microseconds in one factor: 3,000,000 ns over 1000
    // frames becomes 3.
    const double n = 1e-3 / static_cast<double>(frames ? frames : 1);
    state.counters["clear_us"] = static_cast<double>(clear) * n;
    state.counters["playtick_us"] = static_cast<double>(tick) * n;
    state.counters["drawall_us"] = static_cast<double>(draw) * n;
    state.counters["flip_us"] = static_cast<double>(flip) * n;
    state.counters["audio_input_us"] = static_cast<double>(rest) * n;
}
BENCHMARK(BM_DensePlayFrameParts)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
