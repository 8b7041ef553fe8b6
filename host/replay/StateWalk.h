// The walk over the game's whole state, in one fixed order: the shell's
// globals, the input of the frame, every game variable, the sprite slots in
// use or visible, the enemy records in use and the ranking tables.
//
// The sim's trace writes what this walk visits, and a replay's state hash
// digests the same values, so "the same trace" and "the same hash" mean the
// same state.  The walk allocates nothing.
#pragma once

#include <cstdint>

namespace replay {

class StateVisitor {
public:
    virtual ~StateVisitor() = default;
    // One named value: the shell's globals and the game variables.
    virtual void Field(const char* name, int64_t value) = 0;
    // One record of values: the input triple, a slot, an enemy, the tables.
    virtual void Row(const int64_t* values, int count) = 0;
};

// frame, GameState, OldGameState, seed, IsFullScreen (as Fields).
void VisitShell(StateVisitor& v);
// [JoyX, JoyY, JoyButton] (one Row).
void VisitInput(StateVisitor& v);
// Every game variable and statistic by its own name (Fields).
void VisitVars(StateVisitor& v);
// One Row per sprite slot in use or visible, ascending.
void VisitSlots(StateVisitor& v);
// One Row per enemy slot in use, ascending.
void VisitEnemies(StateVisitor& v);
// The 90 ranking values (one Row).
void VisitRanking(StateVisitor& v);

// All of the above, in this order.
void VisitAll(StateVisitor& v);

}  // namespace replay
