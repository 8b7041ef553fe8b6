// The in-process game's start-up and shutdown, and the slot counts.
#include "InProcessGame.h"

#include "game/RunGame.h"
#include "sprsystem.h"
#include "template_shared.h"

namespace sim {

// The back end must be installed before the game starts, and beforeStartUp runs between the two so
// it can wrap that back end; null skips it.
vplat::HeadlessBackend& StartGame(const vplat::Script& script, void (*beforeStartUp)()) {
    vplat::HeadlessBackend& backend = vplat::InstallHeadlessBackend(script);
    if (beforeStartUp) beforeStartUp();
    host::StartGame();
    return backend;
}

void StopGame() { host::StopGame(); }

// Both ends of the range are counted: first 3 and last 5 looks at three slots.
int32_t UsedSlots(SlotRange range) {
    int32_t n = 0;
    for (int32_t s = range.first; s <= range.last; ++s) n += SlotRecords[s].InUse ? 1 : 0;
    return n;
}

int32_t VisibleSlots(SlotRange range) {
    int32_t n = 0;
    for (int32_t s = range.first; s <= range.last; ++s) n += Reg(s).Visible ? 1 : 0;
    return n;
}

}  // namespace sim
