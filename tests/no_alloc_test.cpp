// Once start-up is over, no frame allocates or frees memory and no frame
// opens a file: on the title, the ranking screen, the weapon select and in
// play, through a whole scripted game, and in a field filled to capacity.
// The one file work between start-up and exit is the ranking's save right
// after the frame that entered a score, outside the frames of play.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "EnemyMove01.h"
#include "replay/Recorder.h"
#include "SyokikaUnit.h"
#include "alloc_hooks.h"
#include "game_fixture.h"
#include "headless/Headless.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"
#include "template_ranking.h"

namespace {

using vplat::Key;

void Add(vplat::Script& s, int64_t count, std::initializer_list<Key> keys = {}, bool close = false) {
    vplat::ScriptPoll run;
    run.count = count;
    run.keys.assign(keys.begin(), keys.end());
    run.closeAfter = close;
    s.runs.push_back(run);
    s.totalPolls += count;
}

// One press of a key, then a poll with nothing down.
void Press(vplat::Script& s, Key k) {
    Add(s, 1, {k});
    Add(s, 1);
}

// Title, ranking screen (all three tables), back, stage 3, the weapon
// select's demonstration with LOCK ON, then play with fire held while
// sweeping and a bomb now and then, until the game is over; back to the
// title and out with Esc.
vplat::Script WholeRun() {
    vplat::Script s;
    Add(s, 30);
    Press(s, vplat::KeyDown);
    Press(s, vplat::KeyZ);
    Add(s, 20);
    Press(s, vplat::KeyRight);
    Press(s, vplat::KeyRight);
    Add(s, 20);
    Press(s, vplat::KeyZ);
    Add(s, 20);
    Press(s, vplat::KeyRight);
    Press(s, vplat::KeyRight);
    Press(s, vplat::KeyZ);
    Press(s, vplat::KeyRight);
    Press(s, vplat::KeyRight);
    Add(s, 200);
    Press(s, vplat::KeyZ);
    for (int i = 0; i < 25; ++i) {
        Add(s, 40, {vplat::KeyZ, vplat::KeyLeft});
        Add(s, 40, {vplat::KeyZ, vplat::KeyRight});
        Add(s, 1, {vplat::KeyX});
    }
    Press(s, vplat::KeyZ);  // "GAME OVER" is showing: back to the title
    Add(s, 20);
    Press(s, vplat::KeyEsc);
    Press(s, vplat::KeyEsc);
    Add(s, 1, {}, true);
    return s;
}

// What the run went through, gathered after every frame without allocating.
struct Coverage {
    int64_t frames[5] = {};
    int64_t gameOverFrames = 0;
    bool rankingEntered = false;
};
Coverage seen;

// The save after a rank-in, kept out of the counts and recorded.
struct RankInSaves {
    int count = 0;
    int32_t gameOverFrame = 0;
    int32_t place = 0;
} rankInSaves;

bool SaveOutsideTheCounts() {
    probe::Disarm();
    ++rankInSaves.count;
    rankInSaves.gameOverFrame = GameOverTimer;
    rankInSaves.place = RankInPlace;
    const bool saved = SaveRankingFile();
    probe::Resume();
    return saved;
}

// After 600 frames of play the ship is left one hit from the end, so the
// game over comes soon; the frames up to it are ordinary play.
void WatchFrame() {
    ++seen.frames[probe::StateSlot(GameState)];
    if (GameState != StatePlay) return;
    if (PlayFrames >= 600 && PlayerLife > 1) PlayerLife = 1;
    if (!PlayerAlive) ++seen.gameOverFrames;
    if (GameOverTimer >= 50) seen.rankingEntered = true;
}

// Puts the shared game on a fresh title with the given keys and hook, and
// restores the quiet back end, the title and the shared state (the ranking
// tables among it) afterwards.  A whole run goes
// where its keys and the random numbers take it, so every run starts from
// the same world, seed and frame count, whatever ran before.
class FrameBudget : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayWorld();
        FrameCount = 0;
        RankingEntryUnsaved = false;
        previousHook_ = FrameServicedHook;
        StartStage = 0;
        GameState = OldGameState = StateTitle;
        StateEntry(StateTitle);
    }
    void TearDown() override {
        probe::Disarm();
        SaveRankingAfterEntry = SaveRankingFile;
        FrameServicedHook = previousHook_;
        vplat::InstallHeadlessBackend(vplat::Script{});
        vplat::Application.Initialize();
        GameState = OldGameState = StateTitle;
        StateEntry(StateTitle);
    }

    static std::string Summary(probe::Event e) {
        static const char* const names[5] = {"title", "ranking", "weapon select", "play", "other"};
        std::string out;
        for (int i = 0; i < 5; ++i)
            out += std::string(names[i]) + " " + std::to_string(probe::CountInState(e, i)) + "  ";
        return out + "\n" + probe::FirstEvents();
    }

    static void ExpectNothingCounted() {
        EXPECT_EQ(probe::Count(probe::Alloc), 0) << "allocations by state: " << Summary(probe::Alloc);
        EXPECT_EQ(probe::Count(probe::Free), 0) << "frees by state: " << Summary(probe::Free);
        EXPECT_EQ(probe::Count(probe::Open), 0) << "file opens by state: " << Summary(probe::Open);
    }

private:
    KeptSharedState kept_;
    void (*previousHook_)() = nullptr;
};

TEST(AllocProbe, SeesAllocationsFreesAndOpens) {
    // Through a volatile pointer, so that the pairs are not optimised away.
    static void* volatile sink = nullptr;
    probe::Arm();
    sink = new int(7);
    delete static_cast<int*>(sink);
    sink = std::malloc(16);
    std::free(sink);
    FILE* f = std::fopen("/dev/null", "rb");
    probe::Disarm();
    if (f) std::fclose(f);
    const int64_t cAllocs = probe::CountsMalloc() ? 2 : 1;
    EXPECT_GE(probe::Count(probe::Alloc), cAllocs);
    EXPECT_GE(probe::Count(probe::Free), cAllocs);
    EXPECT_GE(probe::Count(probe::Open), 1);
    EXPECT_NE(probe::FirstEvents().find("allocation"), std::string::npos);

    // Unarmed, nothing is counted.
    const int64_t before = probe::Count(probe::Alloc);
    auto q = std::make_unique<int>(1);
    EXPECT_EQ(probe::Count(probe::Alloc), before);
}

TEST_F(FrameBudget, EveryScreenThroughAWholeGame) {
    seen = Coverage{};
    // Scores below any a game makes, so that the game over enters one.
    for (int i = 0; i < 90; i += 30)
        for (int p = 0; p < 10; ++p) RankingTable[i + p] = -1 - p;
    rankInSaves = RankInSaves{};
    SaveRankingAfterEntry = SaveOutsideTheCounts;
    vplat::InstallHeadlessBackend(WholeRun());
    FrameServicedHook = WatchFrame;
    vplat::Application.Initialize();
    probe::Arm();
    vplat::Application.Run();
    probe::Disarm();

    ExpectNothingCounted();
    // The run really went everywhere it is meant to.
    EXPECT_GT(seen.frames[0], 30);
    EXPECT_GT(seen.frames[1], 40);
    EXPECT_GT(seen.frames[2], 200);
    EXPECT_GT(seen.frames[3], 600);
    EXPECT_GT(seen.gameOverFrames, 50) << "the ship was never lost: lengthen the play part";
    EXPECT_TRUE(seen.rankingEntered);
    EXPECT_EQ(rankInSaves.count, 1) << "one save, after the frame that entered the score";
    EXPECT_EQ(rankInSaves.gameOverFrame, 50);
    EXPECT_EQ(rankInSaves.place, 1);
    EXPECT_EQ(GameState, StateTitle) << "the run should end on the title";
}

// The recorder, as every session of the game runs with it: the polls, the
// key-downs it hands on, the state hashes every 250 frames and the index of
// games take nothing from the heap and touch no file.
replay::Recorder recorder;
void WatchAndRecord() {
    WatchFrame();
    recorder.AfterFrame();
}

TEST_F(FrameBudget, RecordingAWholeGame) {
    seen = Coverage{};
    vplat::InstallHeadlessBackend(WholeRun());
    vplat::Backend recorded = vplat::CurrentBackend();
    recorder.Attach(recorded, "now");  // its buffers are made here, once
    vplat::SetBackend(recorded);
    FrameServicedHook = WatchAndRecord;
    vplat::Application.Initialize();
    probe::Arm();
    vplat::Application.Run();
    recorder.Finish();
    probe::Disarm();

    ExpectNothingCounted();
    EXPECT_GT(seen.gameOverFrames, 50);
    // The ship is lost early, so the held fire starts a second game.
    ASSERT_GE(recorder.GameCount(), 1);
    EXPECT_TRUE(recorder.Game(0).over);
    EXPECT_GT(recorder.Polls(), 1000);
}

// Every object range kept full through the game's own spawn routines, so
// the searches run into full ranges and drop objects, as in the busiest play.
TEST_F(FrameBudget, PlayWithEveryRangeFull) {
    vplat::Script held;
    Add(held, 100000, {vplat::KeyZ});
    vplat::InstallHeadlessBackend(held);
    StartStage = 2;
    GameState = StatePlay;
    StateEntry(GameState);
    OldGameState = GameState;
    bool done = false;
    probe::Arm();
    for (int f = 0; f < 300; ++f) {
        PlayerLife = 10000;
        for (int k = 0; k < 4; ++k) SpawnEnemy(3, Rnd(400, 16), Rnd(200, 0));
        FireRing(240, 100, 40, Rnd(1024, 0), 1500, 0, 0, 0);
        DropItems(200, 150, 10);
        SpawnExplosion(100, 100);
        SpawnDebris(100, 100, 8);
        SpawnHitSpark(150, 150);
        IdleLoop(done);
    }
    probe::Disarm();
    ExpectNothingCounted();
    EXPECT_EQ(GameState, StatePlay);
    EXPECT_GE(UsedSlots(BulletSlots), 250);
}

}  // namespace
