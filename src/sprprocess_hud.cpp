// The play HUD in the right-hand panel, and the game-over sequence with the
// ranking entry.  Per-frame code: fixed buffers only, no allocation.
#include <cmath>
#include <cstdio>

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_ranking.h"
#include "template_shared.h"

namespace {

constexpr int32_t RankEntryFrame = 50;

// "33.333%": three decimals, ties away from zero, always '.' whatever the
// locale (the digits are formatted as integers).  Below 100 the integer
// part has at most two digits, so this is also at most five significant
// digits.
void FormatPercent3(double p, char* out, size_t size) {
    const double magnitude = std::fabs(p);
    const auto thousandths = static_cast<long long>(std::floor(magnitude * 1000.0 + 0.5));
    std::snprintf(out, size, "%s%lld.%03lld%%", (p < 0 && thousandths != 0) ? "-" : "",
                  thousandths / 1000, thousandths % 1000);
}

// The bomb line: the stock as a share of the price, or a blinking "OK"
// (32 frames on, 32 off) once a bomb can be fired.
const char* BombLine(char* buffer, size_t size) {
    const double p = ScaleTo(ItemStock, 100, BombCost);
    if (p < 100) {
        FormatPercent3(p, buffer, size);
        return buffer;
    }
    return (FrameCount & 32) == 32 ? "OK" : " ";
}

// The barrier's remaining time while it is up, else the gauge's filling.
int32_t GaugePercent() {
    if (BarrierTimer != 0) return static_cast<int32_t>(ScaleTo(BarrierTimer, 100, 1000));
    return static_cast<int32_t>(ScaleTo(Gauge, 100, 10000));
}

const char* PlaceSuffix(int32_t place) {
    switch (place) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

int32_t DrawLabelled(int32_t s, const char* label, const char* value) {
    s += DrawText(s, label, false);
    s += DrawText(s, value, false);
    TextY += 32;
    return s;
}

int32_t DrawNumbers(int32_t s) {
    char line[32];
    TextX = 480;
    TextY = 64;
    std::snprintf(line, sizeof line, "%d", Rank);
    s = DrawLabelled(s, "RANK", line);
    s = DrawLabelled(s, "BOMB", BombLine(line, sizeof line));
    std::snprintf(line, sizeof line, "%d", Score);
    s = DrawLabelled(s, "SCORE", line);
    std::snprintf(line, sizeof line, "%d", ItemStock);
    s = DrawLabelled(s, "VANTOR", line);

    std::snprintf(line, sizeof line, "GUAGE %d%%", GaugePercent());
    s += DrawText(s, line, false);
    TextY += 16 + 32;  // the row under the gauge line is the gauge bar's

    s += DrawText(s, "LIFE", false);
    std::snprintf(line, sizeof line, "%d%%",
                  static_cast<int32_t>(ScaleTo(PlayerLife, 100, 10000)));
    s += DrawText(s, line, false);
    return s;
}

// After the ship is lost: the entry is made in frame 50, the text shows
// from frame 51 and stays until a new press of button 0.
int32_t RunGameOver(int32_t s) {
    GameOverTimer += 1;
    if (GameOverTimer == RankEntryFrame) {
        RankInPlace = InsertRanking(StartStage, static_cast<int64_t>(Score));
        if (RankInPlace != 0) NoteRankingEntry(StartStage, static_cast<int64_t>(Score), Weapon, Rank);
    }
    if (GameOverTimer <= RankEntryFrame) return s;

    TextX = 168;
    TextY = 192;
    s += DrawText(s, "GAME OVER", false);
    TextX = 120;
    TextY += 32;
    char line[32] = " ";
    if (RankInPlace != 0)
        std::snprintf(line, sizeof line, "RANK IN! AT %d%s", RankInPlace, PlaceSuffix(RankInPlace));
    s += DrawText(s, line, false);
    if ((JoyButton & 1) != 0 && (OldJoyButton & 1) == 0) GameState = StateTitle;
    return s;
}

}  // namespace

void HudProcess() {
    int32_t s = DrawNumbers(0);
    if (!PlayerAlive) s = RunGameOver(s);
    HideSlots(s, HudTextSlots.last);
}
