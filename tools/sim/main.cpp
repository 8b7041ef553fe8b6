// vantorel-sim: the game's own code on the headless back end, driven by an
// input script, writing a state trace and screenshots.
#include "SimRun.h"

int main(int argc, char** argv) { return sim::RunSim(argc, argv); }
