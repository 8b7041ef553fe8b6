// The state walk: the game's whole state visited in one fixed order, for the
// sim's trace and the replays' state hash; the game variables from their list.
#include "StateWalk.h"

#include "SyokikaUnit.h"
#include "SyokikaUnit_vars.h"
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

// Every variable of the game's list, by its own name; a flag as 0 or 1.
void VisitVars(StateVisitor& v) {
// The list hands over each variable's type and name; the type goes unused, and the cast needs
// every entry to convert to int64_t.
#define VISIT_GAME_VARIABLE(type, name) v.Field(#name, static_cast<int64_t>(name));
    GAME_VARIABLES(VISIT_GAME_VARIABLE)
#undef VISIT_GAME_VARIABLE
}

void VisitSlots(StateVisitor& v) {
    for (int n = 0; n < SlotTotal; ++n) {
        const SlotRecord& r = SlotRecords[n];
        const vplat::TDDDDSprReg& s = Sprites->GetSlot(n);
        // Either sign of life is enough: a record in use may have a hidden sprite, and a visible
        // sprite a record not in use. Each row starts with n, so a skipped slot cannot be mistaken
        // for another.
        if (!r.InUse && !s.Visible) continue;
        const int64_t row[] = {
            n, r.InUse, r.Kind, r.Power, r.Age, r.FixX, r.FixY, r.VelX, r.VelY, r.AccX, r.AccY,
            r.Speed, r.Dir, r.SpeedDelta, r.DirDelta, r.Flag, r.Life, r.HitPercent,
            r.CullOffscreen, s.X, s.Y, s.IShape, s.Frame, s.FirstFrame, s.LastFrame, s.PingPong,
            s.Backward, s.Visible, s.XStretch, s.XNum, s.XDen, s.YStretch, s.YNum, s.YDen,
        };
        // The length follows the list above, 34 values now. It is hashed too, so a column added or
        // moved changes the hash of the same state.
        v.Row(row, static_cast<int>(sizeof row / sizeof row[0]));
    }
}

void VisitEnemies(StateVisitor& v) {
    for (int i = 0; i < EnemySlots.Count(); ++i) {
        // Two numberings meet here: SlotRecords goes by the sprite slot, EnemyRecords from 0, so
        // enemy 3 is slot first + 3.
        if (!SlotRecords[EnemySlots.first + i].InUse) continue;
        const EnemyRecord& e = EnemyRecords[i];
        int64_t row[19] = {EnemySlots.first + i, e.Hp, e.ShotSpeed, e.ShotSpeedRange, e.ShotDir,
                           e.ShotDirStep, e.ItemValue, e.Banks, e.BankShape};
        // Nine values stand before these, so Work[0] lands in row[9] and Work[9] in row[18], the
        // last of the 19.
        for (int w = 0; w < 10; ++w) row[9 + w] = e.Work[w];
        v.Row(row, 19);
    }
}

void VisitRanking(StateVisitor& v) {
    int64_t row[90];
    for (int i = 0; i < 90; ++i) row[i] = RankingTable[i];
    v.Row(row, 90);
}

// The order is part of the hash: swapping two calls would break the match with hashes taken
// before.
void VisitAll(StateVisitor& v) {
    VisitShell(v);
    VisitInput(v);
    VisitVars(v);
    VisitSlots(v);
    VisitEnemies(v);
    VisitRanking(v);
}

}  // namespace replay
