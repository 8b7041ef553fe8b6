// The title screen: stage chooser, three-item menu and the credit line.
#include <cstdio>

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "template_shared.h"

int32_t CreditScroll = 0;
extern constexpr char CreditText[] = "VANTOREL: A SHOOTER BY THE VANTOREL PROJECT ";
// The window wraps with a gap: the trailing space separates the end of the
// text from its start.
static_assert(sizeof(CreditText) == 44 + 1, "the credit line is 44 characters");
static_assert(CreditText[43] == ' ', "the credit line ends in a space");

namespace {

constexpr int32_t CreditWindow = 16;

void LeaveTitle() {
    switch (MenuCursorY) {
    case 0: GameState = StateWeaponSelect; break;
    case 1: GameState = StateRanking; break;
    case 2: GameState = StateQuit; break;
    default: break;
    }
    StartStage = MenuCursorX;
    MenuCursorX = 0;
    MenuCursorY = 0;
}

}  // namespace

void TitleProcess() {
    MenuInput(2, 2);

    int32_t s = 0;
    char stage[24];
    std::snprintf(stage, sizeof stage, "<STAGE:%d>", MenuCursorX + 1);
    TextY = 252;
    s += DrawText(s, stage, true);

    // The items sit 20 pixels apart: 16 for the line plus 4.
    TextY = 300;
    s += DrawText(s, "GAMESTART", true);
    TextY += 4;
    s += DrawText(s, "RANKING", true);
    TextY += 4;
    s += DrawText(s, "EXIT", true);

    char credit[CreditWindow + 1];
    MarqueeText(CreditText, CreditScroll, CreditWindow, credit);
    TextY = 448;
    s += DrawText(s, credit, true);
    if (FrameCount % 15 == 0) CreditScroll += 1;

    HideSlots(s, MenuTextSlots.last);

    Reg(MenuCursorSlot).Y = 300 + 20 * MenuCursorY;
    if (MenuDecision == 1) LeaveTitle();
}
