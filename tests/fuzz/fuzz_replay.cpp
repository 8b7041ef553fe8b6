// Fuzz target: the replay reader, which reads files players share, and
// --verify's comparison of claims.
// sources: host/replay/ReplayFile.cpp host/replay/Printable.cpp host/replay/Claims.cpp host/replay/InputScript.cpp host/replay/KeyNames.h
//
// Any input is either refused with one line of printable text, or gives a
// header within what a recording holds, that is written back and read
// again to the same values; its script is within the recorder's limits;
// and a run that did what the header says bears out every claim, while a
// run that differs in one of them is told apart.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../host/replay/Claims.h"
#include "../../host/replay/Printable.h"
#include "../../host/replay/ReplayFile.h"
#include "../../host/replay/InputScript.h"

namespace {

bool Printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 32 || c == 127) return false;
    return true;
}

// What the reader lets through is what a recording can hold.
bool WithinLimits(const replay::ReplayHeader& h) {
    if (h.frames > replay::MaxFrames || static_cast<int64_t>(h.games.size()) > replay::MaxGames ||
        static_cast<int64_t>(h.hashes.size()) > replay::MaxHashLines || h.gameVersion.size() > 64 ||
        h.started.size() != 23 || !Printable(h.gameVersion) || !Printable(h.started))
        return false;
    for (const replay::GameEntry& g : h.games)
        if (g.first < 0 || g.first > g.last || g.last > replay::MaxFrames || g.stage < 1 || g.stage > 3 ||
            g.weapon < 0 || g.weapon > 2 || g.place < 0 || g.place > 10)
            return false;
    return true;
}

// A run that did just what the header says; then one that did not.
void CheckClaims(const replay::ReplayHeader& h, size_t twist) {
    replay::RunFacts run;
    run.final = h.final;
    run.games = h.games;
    for (const replay::Checkpoint& c : h.hashes) run.hashAt.emplace_back(c.hash);
    replay::ReplayHeader claimed = h;
    claimed.frames = h.final.frame;
    if (!replay::FirstFalseClaim(claimed, run).empty()) std::abort();
    const size_t which = twist % (3 + h.games.size() + h.hashes.size());
    if (which == 0) run.final.hash ^= 1;
    else if (which == 1) run.final.frame += 1;
    else if (which == 2) run.games.push_back(replay::GameEntry{});
    else if (which < 3 + h.games.size()) run.games[which - 3].score ^= 1;
    else run.hashAt[which - 3 - h.games.size()].reset();
    if (replay::FirstFalseClaim(claimed, run).empty()) std::abort();
}

bool Same(const replay::ReplayHeader& a, const replay::ReplayHeader& b) {
    if (a.gameVersion != b.gameVersion || a.started != b.started || a.frames != b.frames ||
        a.cut != b.cut || std::memcmp(a.ranking, b.ranking, sizeof a.ranking) != 0 ||
        a.games.size() != b.games.size() || a.hashes.size() != b.hashes.size() ||
        a.final.frame != b.final.frame || a.final.hash != b.final.hash)
        return false;
    for (size_t i = 0; i < a.games.size(); ++i) {
        const replay::GameEntry &x = a.games[i], &y = b.games[i];
        if (x.first != y.first || x.last != y.last || x.stage != y.stage || x.weapon != y.weapon ||
            x.score != y.score || x.place != y.place || x.over != y.over)
            return false;
    }
    for (size_t i = 0; i < a.hashes.size(); ++i)
        if (a.hashes[i].frame != b.hashes[i].frame || a.hashes[i].hash != b.hashes[i].hash) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    replay::ReplayHeader header;
    std::string why;
    if (!replay::ReadHeader(text, header, why)) {
        if (why.empty() || !Printable(why) || why.size() > 600) std::abort();
        return 0;
    }
    if (!WithinLimits(header)) std::abort();
    vplat::Script script;
    if (replay::ParseScript(text, script, why, replay::ScriptLimits{replay::MaxRuns, replay::MaxPolls})) {
        if (script.totalPolls > replay::MaxPolls || static_cast<int64_t>(script.runs.size()) > replay::MaxRuns)
            std::abort();
    } else if (!Printable(why) || why.size() > 600) {
        std::abort();
    }
    CheckClaims(header, size);
    std::string written;
    replay::WriteHeader(header, written);
    replay::ReplayHeader again;
    if (!replay::ReadHeader(written, again, why) || !Same(header, again)) std::abort();
    return 0;
}
