// Runs the game's real start-up once per test binary on the headless back
// end, in a scratch folder that links the built data, so that the sprite
// manager, the atlas, the tables and the title screen exist for direct calls.
#pragma once

#include <cstdint>
#include <string>

#include "sprprocess.h"
#include "template.h"

// Starts the game once; later calls do nothing.  Returns the scratch folder.
const std::string& StartHeadlessGame();

// Frees every slot, clears the sound requests and puts the game variables of
// a new game in place (as entering play does, without placing anything), so
// each test starts from a known world.  The random seed is set to `seed`.
void ResetPlayWorld(uint32_t seed = 0);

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
