// Writes 16-bit mono PCM as a RIFF WAVE file with the canonical 44-byte
// header, the layout every sound loader understands.
#pragma once

#include <cstdint>
#include <vector>

namespace audiogen {

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm, int sampleRate);

}  // namespace audiogen
