// vantorel-sim under node (the web build): the same run as the native
// program.  The emscripten runtime starts with a umask of 0777, under which
// every file the run writes (the trace, the ranking) would get mode 0 and
// could not be read back; the usual 022 is set first.
#include <sys/stat.h>

#include "SimRun.h"

int main(int argc, char** argv) {
    umask(022);
    return sim::RunSim(argc, argv);
}
