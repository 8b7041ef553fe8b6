/*
 * Holds a replay header's claims against the facts of a run and words the first one that fails.
 * FirstFalseClaim takes the stored states and the end state first, then the frame total, then the
 * games both sides list, then the number of games, and stops at the first text that is not empty.
 * An empty string thus means agreement in the helpers too. The run's hashAt needs an entry for
 * each claimed hash, since it is indexed by the claim's position without a check.
 */
#include "Claims.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace replay {

namespace {

std::string Of(int64_t v) { return std::to_string(v); }

std::string Hex(uint64_t v) {
    // Sixteen digits and the terminating zero take 17 of the 20 bytes.
    char s[20];
    std::snprintf(s, sizeof s, "%016" PRIx64, v);
    return s;
}

std::string Agreed(int64_t agreedAt) {
    return agreedAt >= 0 ? "; it agreed at frame " + Of(agreedAt) : "; no stored state agreed";
}

// The stored states at the frames the run reached, then its end.
std::string FirstFalseState(const ReplayHeader& claimed, const RunFacts& run, int64_t& agreedAt) {
    agreedAt = -1;
    for (size_t i : HashOrder(claimed)) {
        const Checkpoint& c = claimed.hashes[i];
        // A claimed frame without a state from the run is passed over here and reported after the
        // end states, so that a real difference is told first.
        if (!run.hashAt[i]) continue;
        if (*run.hashAt[i] != c.hash) return "differs from the recording at frame " + Of(c.frame) + Agreed(agreedAt);
        agreedAt = c.frame;
    }
    if (run.final.frame != claimed.final.frame)
        return "differs from the recording: the run ended at frame " + Of(run.final.frame) +
               ", the recording at frame " + Of(claimed.final.frame) + Agreed(agreedAt);
    if (run.final.hash != claimed.final.hash)
        return "differs from the recording at frame " + Of(run.final.frame) + Agreed(agreedAt) +
               " (the final state)";
    // Both ends agree by now. What is left is a claimed hash the run has no state for, such as one
    // at frame 900 when both ended at 800.
    for (size_t i : HashOrder(claimed))
        if (!run.hashAt[i])
            return "hash " + Of(claimed.hashes[i].frame) + ": the run never reaches that frame (it ended at frame " +
                   Of(run.final.frame) + ")";
    return "";
}

std::string FirstFalseGameClaim(int64_t number, const GameEntry& said, const GameEntry& made) {
    struct Field {
        const char* name;
        int64_t said, made;
    };
    const Field fields[] = {
        {"first", said.first, made.first},       {"last", said.last, made.last},
        {"stage", said.stage, made.stage},       {"weapon", said.weapon, made.weapon},
        {"score", said.score, made.score},       {"place", said.place, made.place},
        {"over", said.over ? 1 : 0, made.over ? 1 : 0},
    };
    for (const Field& f : fields)
        if (f.said != f.made)
            return "game " + Of(number) + " " + f.name + ": the replay says " + Of(f.said) + ", the run made " +
                   Of(f.made);
    return "";
}

}  // namespace

std::vector<size_t> HashOrder(const ReplayHeader& claimed) {
    std::vector<size_t> order(claimed.hashes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Hashes claimed for the same frame keep the header's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return claimed.hashes[a].frame < claimed.hashes[b].frame; });
    return order;
}

std::string FirstFalseClaim(const ReplayHeader& claimed, const RunFacts& run) {
    int64_t agreedAt = -1;
    if (std::string s = FirstFalseState(claimed, run, agreedAt); !s.empty()) return s;
    // The run's end already matches the claimed final frame, so a difference here also means that
    // the header's own frame total and final frame disagree.
    if (claimed.frames != run.final.frame)
        return "frames: the replay says " + Of(claimed.frames) + ", the run made " + Of(run.final.frame);
    const size_t common = std::min(claimed.games.size(), run.games.size());
    // With three games claimed and two played, the first two are compared field by field, and only
    // then are the counts 3 and 2 reported.
    for (size_t g = 0; g < common; ++g)
        if (std::string s = FirstFalseGameClaim(static_cast<int64_t>(g + 1), claimed.games[g], run.games[g]);
            !s.empty())
            return s;
    if (claimed.games.size() != run.games.size())
        return "games: the replay lists " + Of(static_cast<int64_t>(claimed.games.size())) + ", the run played " +
               Of(static_cast<int64_t>(run.games.size()));
    return "";
}

std::string DescribeRun(const RunFacts& run) {
    std::string out;
    for (size_t g = 0; g < run.games.size(); ++g) {
        const GameEntry& e = run.games[g];
        out += "  game " + Of(static_cast<int64_t>(g + 1)) + ": frames " + Of(e.first) + " to " + Of(e.last) +
               ", stage " + Of(e.stage) + ", " + WeaponName(e.weapon) + ", score " + Of(e.score) + ", " +
               (e.place > 0 ? "place " + Of(e.place) : std::string("not ranked")) +
               (e.over ? "" : ", unfinished") + "\n";
    }
    out += "  final state after frame " + Of(run.final.frame) + ": " + Hex(run.final.hash) + "\n";
    return out;
}

}  // namespace replay
