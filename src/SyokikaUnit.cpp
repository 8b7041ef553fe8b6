// Game variables, the difficulty rank, the constant tables of play and the
// entry routines that set up each state.
#include "SyokikaUnit.h"

#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

// Keeps the shared variables of play and sets them up when a state begins. StateEntry frees the
// sprite slots, then runs the state's Init or Reset routine for the variables and, where there is
// one, its Setup routine for the sprites. FillPlayTables fills the tables of looks and modes, and
// UpdateRank turns the running statistics into Rank.
int32_t StartStage = 0, Weapon = 0;
bool PlayerAlive = false;
int32_t PlayerLife = 0, Score = 0, ItemStock = 0, ItemStockPrev = 0, BombCost = 0;
bool HyperMode = false;
int32_t Gauge = 0, BarrierTimer = 0, Rank = 0, InvulnTimer = 0, PlayFrames = 0, OptionAngle = 0;
int32_t LockTarget = 0;
int32_t PlayerBank = 0, ScrollBoost = 0, CancelTimer = 0, FreezeTimer = 0, PopupCursor = 0;
int32_t GameOverTimer = 0, RankInPlace = 0;
int32_t HyperFrames = 0, ItemsDropped = 0, Kills = 0, BarriersRaised = 0, BarrierHits = 0;
int32_t ShotHits = 0, ItemsCollected = 0, ShotsFired = 0, GrazeCount = 0;

BulletKind BulletKinds[3];
int32_t SpawnModes[3];

namespace {

// The ship and its two options, as a game or the weapon demonstration starts.
void PlaceShipAndOptions() {
    SpawnSlot(ShipSlot, 216, 420);
    Reg(ShipSlot).IShape = 153;
    SlotRecords[ShipSlot].HitPercent = 0;
    for (int32_t i = 0; i <= 1; ++i) {
        // With the ship at X 216 the options stand at 176 (216 - 48 + 8) and 272 (216 + 48 + 8).
        const int32_t x = Reg(ShipSlot).X + (2 * i - 1) * 48 + 8;
        SpawnSlot(OptionSlot(i), x, 444);
        Reg(OptionSlot(i)).IShape = 162;
        SlotRecords[OptionSlot(i)].HitPercent = 100;
    }
}

// Five 160 x 96 tiles down the right-hand side of the screen.
void PlacePanel() {
    for (int32_t k = 0; k < PanelSlots.Count(); ++k) {
        SpawnSlot(PanelSlots.first + k, 480, 96 * k);
        Reg(PanelSlots.first + k).IShape = 104;
    }
}

}  // namespace

void FillPlayTables() {
    // SetVanishingLooks reads this row for every cancelled or frozen bullet, so the table must be
    // filled before play starts.
    BulletKinds[0] = {215, 0, 15, 0, 0, 0};
    BulletKinds[1] = {199, 0, 15, 0, 0, 80};
    // DropItems writes the same shape, frames and 300 as literals, so a change here needs the same
    // change there.
    BulletKinds[2] = {191, 0, 7, 1, 0, 300};
    SpawnModes[0] = 0;
    SpawnModes[1] = 1;
    SpawnModes[2] = 0;
}

// Rank is rebuilt from zero on each call, but HyperFrames grows by one per call in hyper mode, so
// an extra call per tick would raise later ranks. Each quotient truncates by itself: in stage 0,
// 19 Kills and 899 PlayFrames add nothing, while 20 and 900 add 2.
void UpdateRank() {
    Rank = 0;
    if (HyperMode) HyperFrames += 1;
    switch (StartStage) {
    case 0:
        Rank += HyperFrames / 1000 + ItemsDropped / 1500 + Kills / 20 + BarriersRaised / 2 +
                ItemsCollected / 1000 + ShotsFired / 1800 + PlayFrames / 900;
        break;
    case 1:
        Rank += HyperFrames / 1000 + ItemsDropped / 1050 + Kills / 20 + BarriersRaised / 3 +
                ItemsCollected / 1000 + ShotsFired / 1400 + PlayFrames / 1300;
        break;
    case 2:
        // BarriersRaised / 2.5 as a real division, truncated: 2b / 5.
        Rank += HyperFrames / 1000 + ItemsDropped / 1050 + Kills / 20 + BarriersRaised * 2 / 5 +
                ItemsCollected / 1000 + ShotsFired / 2000 + ShotHits / 500 + PlayFrames / 1280;
        break;
    default:
        break;
    }
}

void StateEntry(int32_t state) {
    // Must come before the setup routines, which spawn into these same slots.
    FreeSlots(AllSlots.first, AllSlots.Count());
    switch (state) {
    case StateTitle: InitTitle(); SetupTitle(); break;
    case StateRanking: InitRanking(); break;
    case StateWeaponSelect: InitWeaponSelect(); SetupWeaponSelect(); break;
    case StatePlay: ResetGame(); SetupPlay(); break;
    default: break;
    }
}

void InitTitle() {
    MenuCursorX = StartStage;
    MenuCursorY = 0;
}

void SetupTitle() {
    SpawnSlot(MenuCursorSlot, 240, 300);
    Reg(MenuCursorSlot).IShape = 96;
    Reg(MenuCursorSlot).FirstFrame = 0;
    Reg(MenuCursorSlot).LastFrame = 7;
    Reg(MenuCursorSlot).PingPong = false;
    SpawnSlot(TitlePictureSlot, 192, 78);
    Reg(TitlePictureSlot).IShape = 149;
}

void InitRanking() { MenuCursorY = 0; }

void InitWeaponSelect() {
    MenuCursorX = 0;
    MenuCursorY = 0;
    OptionAngle = 0;
    PlayFrames = 0;
    Weapon = 0;
}

void SetupWeaponSelect() {
    PlaceShipAndOptions();
    PlacePanel();
}

// StartStage and Weapon are left alone, so values set before play carry into the new game.
void ResetGame() {
    PlayerAlive = true;
    ScrollBoost = 0;
    InvulnTimer = 250;
    LockTarget = -1;
    OptionAngle = 0;
    BombCost = 300;
    PlayFrames = 0;
    GameOverTimer = 0;
    BarrierTimer = 0;
    Gauge = 0;
    GrazeCount = 0;
    PlayerLife = 10000;
    PopupCursor = 0;
    Score = 0;
    Rank = 0;
    RankInPlace = 0;
    ItemStock = 950;
    // PowerProcess compares this with ItemStock to see 1000 being reached or left. A 1000 kept
    // from an earlier game would make its first call run EndHyper.
    ItemStockPrev = 0;
    HyperMode = false;
    CancelTimer = 0;
    FreezeTimer = 0;
    HyperFrames = ItemsDropped = Kills = BarrierHits = ShotHits = 0;
    ItemsCollected = BarriersRaised = ShotsFired = 0;
}

void SetupPlay() {
    PlaceShipAndOptions();
    SpawnSlot(GaugeBarSlot, 480, 336);
    Reg(GaugeBarSlot).IShape = 126;
    SpawnSlot(GaugeFrameSlot, 480, 336);
    Reg(GaugeFrameSlot).IShape = 125;
    Reg(GaugeFrameSlot).SetDisplayWidth(160);
    PlacePanel();
    for (int32_t s = StarSlots.first; s <= StarSlots.last; ++s) {
        // The draws go into named values because C++ leaves the evaluation order of arguments
        // open, and another order would give other stars from the same random sequence.
        const int32_t y = Rnd(472, 0);
        const int32_t x = Rnd(472, 0);
        SpawnSlot(s, x, y);
        SetSlotVelocity(s, 0, Rnd(2200, 300));
        Reg(s).IShape = Rnd(8, 128);
    }
}
