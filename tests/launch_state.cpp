// The copy of the game's variables taken before the first test, and its
// return.  One table names every variable and table the game's units define;
// the objects the start-up makes (the form, the sheets, the sprite manager)
// are not in it: the start-up makes them anew.
#include "launch_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"
#include "template_ranking.h"

namespace {

struct Region {
    void* at;
    size_t bytes;
};

// Copied byte for byte, so only plain values (numbers, records of them,
// function pointers) may be listed.
template <class T>
Region RegionOf(T& variable) {
    static_assert(std::is_trivially_copyable_v<T>, "a game variable is copied byte for byte");
    return {&variable, sizeof variable};
}

#define REGION_OF(name) RegionOf(name),
#define REGION_OF_VARIABLE(type, name) REGION_OF(name)
const Region GameRegions[] = {
    GAME_VARIABLES(REGION_OF_VARIABLE)
    REGION_OF(GameState) REGION_OF(OldGameState) REGION_OF(FrameCount) REGION_OF(LastTick)
    REGION_OF(JoyX) REGION_OF(JoyY) REGION_OF(JoyButton)
    REGION_OF(OldJoyX) REGION_OF(OldJoyY) REGION_OF(OldJoyButton)
    REGION_OF(IsFullScreen) REGION_OF(MusicPresent) REGION_OF(SoundRequest) REGION_OF(SoundAge)
    REGION_OF(RandomSeed) REGION_OF(SlotRecords) REGION_OF(EnemyRecords)
    REGION_OF(BulletKinds) REGION_OF(SpawnModes) REGION_OF(SinTable) REGION_OF(CosTable)
    REGION_OF(RankingTable) REGION_OF(RankingEntryUnsaved) REGION_OF(SaveRankingAfterEntry)
    REGION_OF(FrameServicedHook)
};
#undef REGION_OF_VARIABLE
#undef REGION_OF

std::vector<unsigned char>& Launched() {
    static std::vector<unsigned char> bytes;
    return bytes;
}

// Takes the copy before the first test: by then every variable has its
// first value, and no test has run yet.
class TakeLaunchedCopy : public ::testing::Environment {
public:
    void SetUp() override {
        std::vector<unsigned char>& copy = Launched();
        if (!copy.empty()) return;  // a repeat: the first copy stands
        for (const Region& r : GameRegions) {
            const auto* from = static_cast<const unsigned char*>(r.at);
            copy.insert(copy.end(), from, from + r.bytes);
        }
    }
};

[[maybe_unused]] ::testing::Environment* const Registered =
    ::testing::AddGlobalTestEnvironment(new TakeLaunchedCopy);

}  // namespace

void PutGameAsLaunched() {
    const std::vector<unsigned char>& copy = Launched();
    if (copy.empty()) return;  // before the first test: nothing has changed
    size_t offset = 0;
    for (const Region& r : GameRegions) {
        std::memcpy(r.at, copy.data() + offset, r.bytes);
        offset += r.bytes;
    }
}
