// The tests' kit over one in-process game.  The game's real start-up runs
// once per test binary on the headless back end (the same start-up as
// vantorel-sim), in a scratch folder that links the built data, so that the
// sprite manager, the atlas, the tables and the title screen exist for
// direct calls.  On top: a clean world, a new game, the shared state kept
// across a test, slot counts, and the runs of the sim as a program.
#pragma once

#include <cstdint>
#include <string>

#include "InProcessGame.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

// Starts the game once; later calls do nothing.  Returns the scratch folder.
const std::string& StartHeadlessGame();

// Frees every slot, clears the sound requests and puts the game variables of
// a new game in place (as entering play does, without placing anything), so
// each test starts from a known world.  The random seed is set to `seed`.
void ResetPlayWorld(uint32_t seed = 0);

// A game as entering play starts it, with `weapon` and start stage `stage`:
// the world reset (seed `seed`), a still pad, the ship unbanked, then the
// ship, options, panel, gauge and stars placed.
void NewGame(int32_t weapon = 0, int32_t stage = 0, uint32_t seed = 0);

// The ship as after its first still step: options on their orbit, and no
// invulnerability left, so every contact counts.
void ReadyShip();

// Keeps the state that the whole test binary shares and a test changes (the
// game state, the frame count, the start stage, the weapon, the rank, the
// credit scroll, the ranking tables and whether an entry in them is still to
// be saved) and puts it back when it goes, with the pad still and the menu
// cursor home.  A test fixture holds one as a member.
class KeptSharedState {
public:
    KeptSharedState();
    ~KeptSharedState();
    KeptSharedState(const KeptSharedState&) = delete;
    KeptSharedState& operator=(const KeptSharedState&) = delete;

private:
    int32_t gameState_, oldGameState_, frameCount_, startStage_, weapon_, rank_, creditScroll_;
    int32_t ranking_[RankingValues];
    // A rank-in a test makes is saved after the next frame the game runs,
    // which would be another test's.
    bool rankingEntryUnsaved_;
};

// Slots of a range in use, and visible.
using sim::UsedSlots;
using sim::VisibleSlots;

// The sprite text shown by the slots of `text` at y that runs on without a
// gap from x, 16 pixels per glyph (the font's shapes start at character 32).
std::string TextAt(int32_t x, int32_t y, SlotRange text);

// A fresh, empty scratch folder for a test that needs its own files.
std::string MakeScratchDir(const std::string& tag);

// Runs vantorel-sim with the given arguments (a shell-quoted string) in
// `workdir`; returns its exit status.  stdout/stderr go to the given files
// when they are not empty.
int RunSimProcess(const std::string& args, const std::string& workdir,
                  const std::string& stdoutFile = "", const std::string& stderrFile = "");

// A folder with links to the built data (cg.qda, wave/, music.mid) and no
// ranking.txt, for sim runs.
std::string MakeDataDir(const std::string& tag);
