// vantorel-wavegen OUTDIR: synthesizes the twelve sound effects into
// OUTDIR/wave/.  Same bytes on every run.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "Effects.h"
#include "Synth.h"
#include "FileOutput.h"
#include "WavWriter.h"

namespace {

// Returns the exit status 1, so main can report and leave in one statement.
int Fail(const std::string& what) {
  std::fprintf(stderr, "vantorel-wavegen: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: vantorel-wavegen OUTDIR");
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "wave";
  std::error_code ec;
  // Failure lands in `ec` instead of being thrown; a directory that already exists is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) return Fail("cannot create " + dir.string() + ": " + ec.message());

  for (const audiogen::Effect& effect : audiogen::Effects()) {
    audiogen::Signal s = effect.make();
    // DC removal can leave the ends off zero, so the fades follow it; both change the peak, so
    // scaling comes last.
    audiogen::RemoveDc(s);
    // The fade-in of 0.001 s is 44 samples at 44100 Hz.
    audiogen::ApplyFades(s, 0.001, effect.fadeOutSeconds);
    audiogen::NormalizePeak(s, effect.peakDbfs);
    const auto bytes = audiogen::EncodeWav(audiogen::ToPcm16(s), audiogen::SampleRate);
    const std::string path = (dir / effect.file).string();
    if (!audiogen::WriteFile(path, bytes)) {
      // Stops at the first failure; effects already written stay on disk.
      return Fail("cannot write " + path + ": " + std::strerror(errno));
    }
  }
  return 0;
}
