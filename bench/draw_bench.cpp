// ClearBack + DrawAll over all 670 slots, next to SDL's own colour-keyed
// blitter drawing the same list in the same order into a surface of the
// same 32-bit format.  Both run in every iteration, so their ratio holds
// steady on a noisy machine.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "bench_game.h"
#include "sprsystem.h"
#include "template.h"

namespace {

using Clock = std::chrono::steady_clock;

// A shape range of the atlas and where such objects appear.
struct Kind {
    int32_t firstSlot, lastSlot;
    int32_t firstShape, shapeCount;
    int32_t xMin, xMax, yMin, yMax;
    int32_t stretchEvery;  // every n-th slot of the range is stretched; 0: none
};

// Roughly a busy play screen: text on the panel, bullets and items all
// over the field, effects, shots, enemies, pop-ups and stars; some sit
// across the edges of the buffer.
constexpr Kind Kinds[] = {
    {0, 89, 33, 26, 476, 630, 0, 470, 0},        // panel text
    {92, 99, 16, 10, 476, 630, 0, 470, 0},       // more digits
    {PanelSlots.first, PanelSlots.last, 104, 1, 480, 480, 0, 384, 0},     // panel tiles (placed in rows below)
    {BulletSlots.first, BulletSlots.last, 199, 16, -12, 476, -12, 476, 23}, // bullets
    {HyperFlashSlot, HyperFlashSlot, 306, 1, 100, 300, 100, 300, 0},   // hyper flash
    {406, 411, 162, 5, 150, 350, 350, 460, 0},   // barriers, options, ship
    {412, 419, 150, 12, 150, 350, 350, 460, 0},  // shield, afterimages
    {420, 469, 250, 12, -20, 470, -20, 470, 9},  // sparks
    {470, 489, 262, 16, -10, 480, -10, 480, 0},  // debris
    {490, 509, 278, 12, -40, 460, -40, 460, 7},  // explosions
    {ShotSlots.first, ShotSlots.last, 167, 24, 0, 470, -40, 470, 0},    // shots
    {EnemySlots.first, EnemySlots.last, 350, 35, -30, 460, -30, 440, 0},  // enemies
    {PopupSlots.first, PopupSlots.last, 105, 20, 0, 470, 0, 470, 0},      // pop-ups
    {StarSlots.first, StarSlots.last, 128, 8, 0, 472, 0, 472, 0},       // stars
};

void Place(int32_t slot, int32_t shape, int32_t x, int32_t y) {
    vplat::TDDDDSprReg& r = Sprites->GetSlot(slot);
    r.IShape = shape;
    r.Frame = r.FirstFrame = r.LastFrame = 0;
    r.X = x;
    r.Y = y;
    r.XStretch = r.YStretch = false;
    r.XNum = r.XDen = r.YNum = r.YDen = 1;
    r.Show();
}

// Fills all 670 slots; returns how many are stretched.
int32_t BuildScene() {
    std::mt19937 rng(12345);
    auto pick = [&rng](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
    };
    int32_t stretched = 0;
    for (const Kind& k : Kinds) {
        for (int32_t s = k.firstSlot; s <= k.lastSlot; ++s) {
            Place(s, k.firstShape + pick(0, k.shapeCount - 1), pick(k.xMin, k.xMax),
                  pick(k.yMin, k.yMax));
            if (k.stretchEvery && (s - k.firstSlot) % k.stretchEvery == 0) {
                vplat::TDDDDSprReg& r = Sprites->GetSlot(s);
                r.SetDisplayWidth(r.DisplayWidth() * pick(5, 30) / 10);
                r.SetDisplayHeight(r.DisplayHeight() * pick(5, 30) / 10);
                ++stretched;
            }
        }
    }
    for (int32_t t = 0; t < PanelSlots.Count(); ++t) Place(PanelSlots.first + t, 104, 480, 96 * t);
    // Some sprites across the right and bottom edges of the whole buffer.
    for (int32_t s : {10, 20, 30, 40}) Sprites->GetSlot(s).X = 630;
    for (int32_t s : {50, 60}) Sprites->GetSlot(s).Y = 472;
    // The gauge: a bar and its frame stretched to the panel's width.
    Place(GaugeBarSlot, 126, 480, 336);
    Reg(GaugeBarSlot).SetDisplayWidth(97);
    Place(GaugeFrameSlot, 125, 480, 336);
    Reg(GaugeFrameSlot).SetDisplayWidth(160);
    return stretched + 2;
}

// The same work through SDL: the sheets wrapped as surfaces with colour key
// 0 and a target of the back buffer's format.
class SdlDraw {
public:
    SdlDraw() {
        for (int i = 0; i < 5; ++i) {
            sheets_[i] = SDL_CreateRGBSurfaceWithFormatFrom(
                Sheets[i]->Pixels(), Sheets[i]->Width(), Sheets[i]->Height(), 32,
                Sheets[i]->Width() * 4, SDL_PIXELFORMAT_RGB888);
            SDL_SetColorKey(sheets_[i], SDL_TRUE, 0);
        }
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    }
    ~SdlDraw() {
        for (SDL_Surface* s : sheets_) SDL_FreeSurface(s);
        SDL_FreeSurface(target_);
    }
    SdlDraw(const SdlDraw&) = delete;
    SdlDraw& operator=(const SdlDraw&) = delete;

    // The visible slots in drawing order, as source and destination rectangles.
    void Collect(bool skipStretched) {
        items_.clear();
        for (int32_t n = Sprites->SlotCount() - 1; n >= 0; --n) {
            const vplat::TDDDDSprReg& r = Sprites->GetSlot(n);
            if (!r.Visible) continue;
            const vplat::TDDDDShape& s = Sprites->Shape[r.IShape + r.Frame];
            const bool stretch = r.XStretch || r.YStretch;
            if (stretch && skipStretched) continue;
            Item it;
            it.sheet = SheetIndex(s.Sheet);
            it.src = SDL_Rect{s.Left, s.Top, s.Right - s.Left, s.Bottom - s.Top};
            it.dst = SDL_Rect{r.X, r.Y, r.DisplayWidth(), r.DisplayHeight()};
            it.stretch = stretch;
            items_.push_back(it);
        }
    }

    void Draw() {
        SDL_FillRect(target_, nullptr, 0);
        for (const Item& it : items_) {
            SDL_Rect dst = it.dst;  // SDL writes the clipped rectangle back
            if (it.stretch) SDL_BlitScaled(sheets_[it.sheet], &it.src, target_, &dst);
            else SDL_BlitSurface(sheets_[it.sheet], &it.src, target_, &dst);
        }
    }

    const uint32_t* Pixels() const { return static_cast<const uint32_t*>(target_->pixels); }
    int Pitch() const { return target_->pitch / 4; }

private:
    struct Item {
        int sheet;
        SDL_Rect src, dst;
        bool stretch;
    };
    static int SheetIndex(const vplat::TDDDDSurface* s) {
        for (int i = 0; i < 5; ++i)
            if (Sheets[i] == s) return i;
        return 0;
    }
    SDL_Surface* sheets_[5] = {};
    SDL_Surface* target_ = nullptr;
    std::vector<Item> items_;
};

void DrawOurs() {
    Form1->DDDD1->ClearBack();
    Sprites->DrawAll();
}

// Pixels where our picture and SDL's differ.
int64_t Differences(const SdlDraw& sdl) {
    const uint32_t* ours = Form1->DDDD1->Picture();
    int64_t n = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            n += ours[y * 640 + x] != (sdl.Pixels()[y * sdl.Pitch() + x] & 0xFFFFFF) ? 1 : 0;
    return n;
}

// Both pictures of the same list, once without the stretched sprites
// (exactly equal) and once with them (nearest-neighbour rounding may differ
// by a pixel at a cell's edge).
void CheckSameWork(SdlDraw& sdl, benchmark::State& state) {
    std::vector<bool> hidden(Sprites->SlotCount(), false);
    for (int32_t n = 0; n < Sprites->SlotCount(); ++n) {
        vplat::TDDDDSprReg& r = Sprites->GetSlot(n);
        if (r.XStretch || r.YStretch) {
            hidden[n] = true;
            r.Hide();
        }
    }
    sdl.Collect(false);
    DrawOurs();
    sdl.Draw();
    state.counters["diff_px_plain"] = static_cast<double>(Differences(sdl));
    for (int32_t n = 0; n < Sprites->SlotCount(); ++n)
        if (hidden[n]) Sprites->GetSlot(n).Show();
    sdl.Collect(false);
    DrawOurs();
    sdl.Draw();
    state.counters["diff_px_all"] = static_cast<double>(Differences(sdl));
}

void BM_DrawAllVsSdl(benchmark::State& state) {
    bench::StartGame();
    FreeSlots(0, SlotTotal);
    const int32_t stretched = BuildScene();
    SdlDraw sdl;
    CheckSameWork(sdl, state);
    sdl.Collect(false);

    int64_t ours = 0, theirs = 0, rounds = 0;
    for (auto _ : state) {
        // Alternate who goes first so neither always meets a warm cache.
        const bool oursFirst = (rounds & 1) == 0;
        const auto t0 = Clock::now();
        if (oursFirst) DrawOurs(); else sdl.Draw();
        const auto t1 = Clock::now();
        if (oursFirst) sdl.Draw(); else DrawOurs();
        const auto t2 = Clock::now();
        const int64_t first = (t1 - t0).count(), second = (t2 - t1).count();
        ours += oursFirst ? first : second;
        theirs += oursFirst ? second : first;
        ++rounds;
        benchmark::DoNotOptimize(Form1->DDDD1->Picture()[0]);
        benchmark::DoNotOptimize(sdl.Pixels()[0]);
    }
    const double perNs = 1e-3 / static_cast<double>(rounds ? rounds : 1);
    state.counters["ours_us"] = static_cast<double>(ours) * perNs;
    state.counters["sdl_us"] = static_cast<double>(theirs) * perNs;
    state.counters["ratio"] = theirs ? static_cast<double>(ours) / static_cast<double>(theirs) : 0;
    state.counters["visible"] = bench::VisibleSlots(AllSlots);
    state.counters["stretched"] = stretched;
}
BENCHMARK(BM_DrawAllVsSdl)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
