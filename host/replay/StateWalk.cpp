#include "StateWalk.h"

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "sprsystem_slots.h"
#include "template.h"

namespace replay {

void VisitShell(StateVisitor& v) {
    v.Field("frame", FrameCount);
    v.Field("GameState", GameState);
    v.Field("OldGameState", OldGameState);
    v.Field("seed", RandomSeed);
    v.Field("IsFullScreen", IsFullScreen ? 1 : 0);
}

void VisitInput(StateVisitor& v) {
    const int64_t row[] = {JoyX, JoyY, JoyButton};
    v.Row(row, 3);
}

void VisitVars(StateVisitor& v) {
    struct Var {
        const char* name;
        int64_t value;
    };
    const Var vars[] = {
        {"StartStage", StartStage}, {"Weapon", Weapon}, {"PlayerAlive", PlayerAlive ? 1 : 0},
        {"PlayerLife", PlayerLife}, {"Score", Score}, {"ItemStock", ItemStock},
        {"ItemStockPrev", ItemStockPrev}, {"BombCost", BombCost}, {"HyperMode", HyperMode ? 1 : 0},
        {"Gauge", Gauge}, {"BarrierTimer", BarrierTimer}, {"Rank", Rank},
        {"InvulnTimer", InvulnTimer}, {"PlayFrames", PlayFrames}, {"OptionAngle", OptionAngle},
        {"LockTarget", LockTarget}, {"PlayerBank", PlayerBank}, {"ScrollBoost", ScrollBoost},
        {"CancelTimer", CancelTimer}, {"FreezeTimer", FreezeTimer}, {"PopupCursor", PopupCursor},
        {"GameOverTimer", GameOverTimer}, {"RankInPlace", RankInPlace},
        {"HyperFrames", HyperFrames}, {"ItemsDropped", ItemsDropped}, {"Kills", Kills},
        {"BarriersRaised", BarriersRaised}, {"BarrierHits", BarrierHits}, {"ShotHits", ShotHits},
        {"ItemsCollected", ItemsCollected}, {"ShotsFired", ShotsFired},
        {"GrazeCount", GrazeCount}, {"MenuCursorX", MenuCursorX}, {"MenuCursorY", MenuCursorY},
        {"MenuDecision", MenuDecision}, {"CreditScroll", CreditScroll}, {"TextX", TextX},
        {"TextY", TextY}, {"ShooterX", ShooterX}, {"ShooterY", ShooterY},
    };
    for (const Var& var : vars) v.Field(var.name, var.value);
}

void VisitSlots(StateVisitor& v) {
    for (int n = 0; n < SlotTotal; ++n) {
        const SlotRecord& r = SlotRecords[n];
        const vplat::TDDDDSprReg& s = Sprites->GetSlot(n);
        if (!r.InUse && !s.Visible) continue;
        const int64_t row[] = {
            n, r.InUse, r.Kind, r.Power, r.Age, r.FixX, r.FixY, r.VelX, r.VelY, r.AccX, r.AccY,
            r.Speed, r.Dir, r.SpeedDelta, r.DirDelta, r.Flag, r.Life, r.HitPercent,
            r.CullOffscreen, s.X, s.Y, s.IShape, s.Frame, s.FirstFrame, s.LastFrame, s.PingPong,
            s.Backward, s.Visible, s.XStretch, s.XNum, s.XDen, s.YStretch, s.YNum, s.YDen,
        };
        v.Row(row, static_cast<int>(sizeof row / sizeof row[0]));
    }
}

void VisitEnemies(StateVisitor& v) {
    for (int i = 0; i < EnemySlots.Count(); ++i) {
        if (!SlotRecords[EnemySlots.first + i].InUse) continue;
        const EnemyRecord& e = EnemyRecords[i];
        int64_t row[19] = {EnemySlots.first + i, e.Hp, e.ShotSpeed, e.ShotSpeedRange, e.ShotDir,
                           e.ShotDirStep, e.ItemValue, e.Banks, e.BankShape};
        for (int w = 0; w < 10; ++w) row[9 + w] = e.Work[w];
        v.Row(row, 19);
    }
}

void VisitRanking(StateVisitor& v) {
    int64_t row[90];
    for (int i = 0; i < 90; ++i) row[i] = RankingTable[i];
    v.Row(row, 90);
}

void VisitAll(StateVisitor& v) {
    VisitShell(v);
    VisitInput(v);
    VisitVars(v);
    VisitSlots(v);
    VisitEnemies(v);
    VisitRanking(v);
}

}  // namespace replay
