// Writing one trace line: the game state in the fixed key order.
#include "Trace.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace sim {

void TraceWriter::Int(int64_t v) {
    char tmp[24];
    const std::to_chars_result r = std::to_chars(tmp, tmp + sizeof tmp, v);
    buf_.append(tmp, r.ptr);
}

void TraceWriter::Key(const char* name) {
    buf_ += '"';
    buf_ += name;
    buf_ += "\":";
}

void TraceWriter::Vars() {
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
    buf_ += '{';
    bool comma = false;
    for (const Var& v : vars) {
        if (comma) buf_ += ',';
        comma = true;
        Key(v.name);
        Int(v.value);
    }
    buf_ += '}';
}

void TraceWriter::Slots() {
    buf_ += '[';
    bool comma = false;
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
        if (comma) buf_ += ',';
        comma = true;
        buf_ += '[';
        for (size_t i = 0; i < sizeof row / sizeof row[0]; ++i) {
            if (i) buf_ += ',';
            Int(row[i]);
        }
        buf_ += ']';
    }
    buf_ += ']';
}

void TraceWriter::Enemies() {
    buf_ += '[';
    bool comma = false;
    for (int i = 0; i < EnemySlots.Count(); ++i) {
        if (!SlotRecords[EnemySlots.first + i].InUse) continue;
        const EnemyRecord& e = EnemyRecords[i];
        if (comma) buf_ += ',';
        comma = true;
        buf_ += '[';
        const int64_t head[] = {EnemySlots.first + i, e.Hp, e.ShotSpeed, e.ShotSpeedRange, e.ShotDir,
                                e.ShotDirStep, e.ItemValue, e.Banks, e.BankShape};
        for (size_t k = 0; k < sizeof head / sizeof head[0]; ++k) {
            if (k) buf_ += ',';
            Int(head[k]);
        }
        for (int w = 0; w < 10; ++w) {
            buf_ += ',';
            Int(e.Work[w]);
        }
        buf_ += ']';
    }
    buf_ += ']';
}

bool TraceWriter::RankingChanged() {
    const bool changed = std::memcmp(lastRanking_, RankingTable, sizeof lastRanking_) != 0;
    std::memcpy(lastRanking_, RankingTable, sizeof lastRanking_);
    return changed;
}

bool TraceWriter::Failed(int error) {
    if (error_ == 0) error_ = error ? error : EIO;
    return false;
}

bool TraceWriter::Flush() {
    if (error_ != 0) return false;
    // A failed write may have left nothing to flush, so the error flag is
    // asked as well.
    if (std::fflush(out_) != 0 || std::ferror(out_)) return Failed(errno);
    return true;
}

bool TraceWriter::WriteLine(const int* sounds, int soundCount, const std::vector<std::string>& mci,
                            bool firstLine) {
    if (error_ != 0) return false;
    buf_.clear();
    buf_ += '{';
    Key("frame"); Int(FrameCount); buf_ += ',';
    Key("GameState"); Int(GameState); buf_ += ',';
    Key("OldGameState"); Int(OldGameState); buf_ += ',';
    Key("seed"); Int(RandomSeed); buf_ += ',';
    Key("IsFullScreen"); Int(IsFullScreen ? 1 : 0); buf_ += ',';
    Key("input"); buf_ += '['; Int(JoyX); buf_ += ','; Int(JoyY); buf_ += ','; Int(JoyButton);
    buf_ += "],";
    Key("vars"); Vars(); buf_ += ',';
    Key("sounds"); buf_ += '[';
    for (int i = 0; i < soundCount; ++i) {
        if (i) buf_ += ',';
        Int(sounds[i]);
    }
    buf_ += "],";
    Key("mci"); buf_ += '[';
    for (size_t i = 0; i < mci.size(); ++i) {
        if (i) buf_ += ',';
        buf_ += '"';
        for (char c : mci[i]) {
            if (c == '"' || c == '\\') buf_ += '\\';
            buf_ += c;
        }
        buf_ += '"';
    }
    buf_ += "],";
    Key("slots"); Slots(); buf_ += ',';
    Key("enemies"); Enemies();
    const bool changed = RankingChanged();
    if (firstLine || changed) {
        buf_ += ',';
        Key("ranking");
        buf_ += '[';
        for (int i = 0; i < 90; ++i) {
            if (i) buf_ += ',';
            Int(RankingTable[i]);
        }
        buf_ += ']';
    }
    buf_ += "}\n";
    if (std::fwrite(buf_.data(), 1, buf_.size(), out_) != buf_.size()) return Failed(errno);
    return true;
}

}  // namespace sim
