// The game's variables as the test program found them when it started, before
// any test ran, and the way back to them.
//
// Every test in this binary shares one process, so the game's variables
// carry whatever the tests before left in them.  The game's own start-up
// takes many of them as a freshly started program finds them (the slots
// free, the frame count at 0, the title's pen and the enemy's place at 0)
// and sets only the rest.  A test that runs the whole start-up again -- in a
// forked child, as the program would -- puts these back first, so that the
// child starts exactly like vantorel-sim does.
#pragma once

// Puts every game variable back to its value at the program's start.  The
// values are taken once, before the first test (also under --gtest_repeat).
void PutGameAsLaunched();
