// The game's variable list against the state walk and the replays' hash:
// every listed variable is visited once under its own name, in the list's
// order, and a change to any one of them changes the hash (so a replay's
// --verify sees it), and putting it back restores the hash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SyokikaUnit.h"
#include "SyokikaUnit_vars.h"
#include "game_fixture.h"
#include "replay/StateHash.h"
#include "replay/StateWalk.h"

namespace {

void Changed(int32_t& value) { value ^= 1; }
void Changed(bool& value) { value = !value; }

class VarNames : public replay::StateVisitor {
public:
    void Field(const char* name, int64_t) override { names.emplace_back(name); }
    void Row(const int64_t*, int) override {}
    std::vector<std::string> names;
};

TEST(GameVariables, TheWalkVisitsEachListedVariableOnceByName) {
    StartHeadlessGame();
    VarNames walked;
    replay::VisitVars(walked);
    std::vector<std::string> listed;
#define LIST_NAME(type, name) listed.emplace_back(#name);
    GAME_VARIABLES(LIST_NAME)
#undef LIST_NAME
    EXPECT_EQ(walked.names, listed);
}

TEST(GameVariables, EachListedVariableChangesTheStateHash) {
    StartHeadlessGame();
    KeptSharedState kept;
    NewGame(1, 2, 12345);
    const uint64_t before = replay::HashState();
    int checked = 0;
#define CHECK_HASHED(type, name)                                                    \
    {                                                                               \
        const type saved = name;                                                    \
        Changed(name);                                                              \
        EXPECT_NE(replay::HashState(), before) << #name " is not in the state hash"; \
        name = saved;                                                               \
        EXPECT_EQ(replay::HashState(), before) << #name;                            \
        ++checked;                                                                  \
    }
    GAME_VARIABLES(CHECK_HASHED)
#undef CHECK_HASHED
    EXPECT_EQ(checked, 40);  // the trace's "vars" object has 40 members
}

}  // namespace
