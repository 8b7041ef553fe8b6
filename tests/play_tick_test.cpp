// The play tick: its order (invulnerability before the collision step),
// the enemy spawn timer, and whole scripted games through vantorel-sim
// against the reference trace.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "EnemyMove01.h"
#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace {

// PlayFrames of the ticks that spawned an enemy (moved once since).
std::vector<int32_t> SpawnFrames(int32_t ticks) {
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < ticks; ++i) {
        const int32_t frame = PlayFrames;
        PlayTick();
        for (int32_t e = EnemySlots.first; e <= EnemySlots.last; ++e)
            if (SlotRecords[e].InUse && SlotRecords[e].Age == 1) frames.push_back(frame);
    }
    return frames;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The integer after "key": in a trace line (keys in vars are unique).
int64_t Field(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\":";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return INT64_MIN;
    return std::stoll(line.substr(at + tag.size()));
}

}  // namespace

TEST(PlayTick, ANewGameTestsNoCollisionWithTheShipBeforeItsTwoHundredFiftiethTick) {
    NewGame();
    FireBullet(1, SlotCentreX(ShipSlot), SlotCentreY(ShipSlot), 0, 0, 0, 0);  // sits on the ship
    ASSERT_TRUE(SlotRecords[BulletSlots.first].InUse);
    int32_t hitTick = 0;
    for (int32_t tick = 1; tick <= 260 && hitTick == 0; ++tick) {
        PlayTick();
        if (PlayerLife < 10000) hitTick = tick;
    }
    EXPECT_EQ(hitTick, 250);
    EXPECT_EQ(PlayerLife, 7000);
    EXPECT_EQ(InvulnTimer, 249);
}

TEST(PlayTick, TheFirstTickSpawnsAnEnemyJustAboveTheField) {
    NewGame();
    PlayTick();
    ASSERT_TRUE(SlotRecords[EnemySlots.first].InUse);
    EXPECT_EQ(SlotRecords[EnemySlots.first].Kind, 1);
    EXPECT_EQ(Reg(EnemySlots.first).Y, -48 + 2);  // and moved in the same tick
    EXPECT_EQ(PlayFrames, 1);
}

TEST(PlayTick, BarrierContactsShortenTheSpawnIntervalDownToThirtyFive) {
    struct Case { int32_t barrierHits, interval; };
    for (const Case c : {Case{0, 50}, Case{149, 50}, Case{150, 49}, Case{2249, 36}, Case{2250, 35},
                         Case{2400, 35}, Case{9000, 35}}) {
        NewGame();
        BarrierHits = c.barrierHits;
        std::vector<int32_t> expected;
        for (int32_t f = 0; f < 120; f += c.interval) expected.push_back(f);
        EXPECT_EQ(SpawnFrames(120), expected) << c.barrierHits;
    }
}

TEST(PlayTick, StageTwoEnemiesEnterFromEitherSide) {
    std::set<int32_t> xs;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        NewGame(0, 1, seed);
        PlayTick();
        ASSERT_TRUE(SlotRecords[EnemySlots.first].InUse);
        EXPECT_EQ(SlotRecords[EnemySlots.first].Kind, 2);
        EXPECT_LE(Reg(EnemySlots.first).Y, 431);
        xs.insert(Reg(EnemySlots.first).X);  // -46.5 or 478.5 after the first move, truncated
    }
    EXPECT_EQ(xs, (std::set<int32_t>{-46, 478}));
}

TEST(PlayTick, AfterTheShipIsDestroyedThePlayGoesOnWithoutIt) {
    NewGame();
    PlayerLife = 1000;
    InvulnTimer = 0;
    FireBullet(1, SlotCentreX(ShipSlot), SlotCentreY(ShipSlot), 0, 0, 0, 0);
    PlayTick();
    ASSERT_FALSE(PlayerAlive);
    const int32_t frames = PlayFrames;
    for (int i = 0; i < 120; ++i) PlayTick();
    EXPECT_EQ(PlayFrames, frames + 120);
    EXPECT_FALSE(SlotRecords[ShipSlot].InUse);
    EXPECT_GE(Kills + static_cast<int32_t>(SlotRecords[EnemySlots.first].InUse), 1);  // enemies keep coming
    EXPECT_EQ(PlayerLife, 0);
}

// The reference run: title, the weapon demonstration, then ROTATE play with
// fire, movement and a bomb.  Every line after the title must be identical.
TEST(PlayTick, AScriptedGameMatchesTheReferenceTraceFrameByFrame) {
    const std::string golden = VANTOREL_GOLDEN_DIR;
    const std::string dir = MakeDataDir("play-golden");
    const std::string trace = dir + "/trace.jsonl";
    ASSERT_EQ(RunSimProcess("--input " + golden + "/start-a-game.txt --trace trace.jsonl", dir, "",
                            dir + "/stderr.txt"),
              0);
    const std::vector<std::string> want = ReadLines(golden + "/start-a-game.jsonl");
    const std::vector<std::string> got = ReadLines(trace);
    ASSERT_EQ(got.size(), want.size());
    int32_t playLines = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        if (Field(want[i], "GameState") == 0) continue;  // the title's credit text is our own
        playLines += Field(want[i], "GameState") == 10;
        ASSERT_EQ(got[i], want[i]) << "first difference on trace line " << i + 1;
    }
    // The entry frame shows the new game without a tick; every later one ticks.
    EXPECT_EQ(Field(got.back(), "PlayFrames"), playLines - 1);
    EXPECT_GE(playLines, 150);
    // The run does what it was scripted to: a bomb was bought, shots hit.
    EXPECT_EQ(Field(got.back(), "BombCost"), 615);
    EXPECT_GT(Field(got.back(), "ShotHits"), 0);
}
