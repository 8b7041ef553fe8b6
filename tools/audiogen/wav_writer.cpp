// Writing 16-bit mono PCM as a RIFF WAVE file.
#include "wav_writer.h"

namespace audiogen {

namespace {

// Needs at least four characters in `tag`; the terminator is not written.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Shifting puts the low byte first whatever the byte order of the host: 0x1234 in two bytes
// becomes 34 12.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm, int sampleRate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes less 8, plus
  // the data: 100 samples give 236.
  PutLe(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);                                      // fmt chunk size
  PutLe(out, 1, 2);                                       // PCM
  PutLe(out, 1, 2);                                       // mono
  PutLe(out, static_cast<std::uint32_t>(sampleRate), 4);
  PutLe(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes per second
  PutLe(out, 2, 2);                                       // block align
  PutLe(out, 16, 2);                                      // bits per sample
  PutTag(out, "data");
  PutLe(out, dataBytes, 4);
  // Going through uint16_t keeps the bit pattern of negative samples: -2 becomes 0xFFFE, written
  // FE FF.
  for (std::int16_t s : pcm) PutLe(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace audiogen
