// vantorel-midigen OUTFILE: writes the game's music as a Standard MIDI File.
// Same bytes on every run.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Tune.h"
#include "FileOutput.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "vantorel-midigen: usage: vantorel-midigen OUTFILE\n");
    return 1;
  }
  try {
    if (!audiogen::WriteFile(argv[1], audiogen::ComposeTune())) {
      std::fprintf(stderr, "vantorel-midigen: cannot write %s: %s\n", argv[1],
                   std::strerror(errno));
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vantorel-midigen: %s\n", e.what());
    return 1;
  }
  return 0;
}
