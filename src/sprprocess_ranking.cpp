// The ranking screen: one stage's top ten, chosen with left and right.
#include <cstdio>

#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

namespace {

const char* PlaceSuffix(int32_t place) {
    switch (place) {
    case 1: return "st  ";
    case 2: return "nd  ";
    case 3: return "rd  ";
    case 10: return "th ";  // one space less keeps the score in column 6
    default: return "th  ";
    }
}

// Names are padded to seven characters so "  RANK:" lines up.
const char* WeaponLabel(int32_t weapon) {
    switch (weapon) {
    case 0: return "ROTATE ";
    case 1: return "CURVE  ";
    case 2: return "LOCK ON";
    default: return "UNKNOWN";
    }
}

}  // namespace

void RankingProcess() {
    MenuInput(2, 0);
    // The rest of the frame still runs, so the last frame shows table 1.
    if (MenuDecision == 1) {
        MenuCursorX = 0;
        MenuCursorY = 0;
        GameState = StateTitle;
    }

    int32_t s = 0;
    char line[48];
    std::snprintf(line, sizeof line, "STAGE %d", MenuCursorX + 1);
    TextY = 24;
    s += DrawText(s, line, true);
    TextY += 24;

    const int32_t* table = &RankingTable[RankingTableSize * MenuCursorX];
    for (int32_t place = 1; place <= RankingPlaces; ++place) {
        TextX = 160;
        std::snprintf(line, sizeof line, "%d%s%d", place, PlaceSuffix(place), table[RankingScoreColumn + place - 1]);
        s += DrawText(s, line, false);
        TextX = 224;
        std::snprintf(line, sizeof line, "%s  RANK:%d", WeaponLabel(table[RankingWeaponColumn + place - 1]),
                      table[RankingRankColumn + place - 1]);
        s += DrawText(s, line, false);
        TextY += 8;
    }

    HideSlots(s, RankingTextSlots.last);
}
