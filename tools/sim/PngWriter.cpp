// The runner's shots: the platform's PNG encoder, written to the named file.
#include "PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PngFile.h"

namespace sim {

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& why) {
    std::vector<uint8_t> png;
    if (!vplat::EncodePng(pixels, width, height, png)) {
        why = "cannot encode the picture";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (std::fclose(f) != 0 || !written) {
        why = "cannot write the picture";
        return false;
    }
    return true;
}

}  // namespace sim
