// The vantorel-sim program as a routine, so that main() stays one line.
#pragma once

namespace sim {

// The whole vantorel-sim program: options, script, run, trace, shots.
// Returns the exit status.
int RunSim(int argc, char** argv);

}  // namespace sim
