// The runner's shots: the platform's PNG encoder, written to the named file.
#include "PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "picture/PngFile.h"

namespace sim {

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& why) {
    // The picture is encoded in memory first, so a failed encoding neither creates nor empties the
    // file.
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
    errno = 0;
    // Flushing here brings out errors of buffered data while errno can still be read for the
    // message.
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0 &&
                    !std::ferror(f);
    const int error = errno;
    // fclose stands first in the condition so the file is closed even when the write failed.
    if (std::fclose(f) != 0 || !ok) {
        why = std::string("cannot write the picture") +
              (error ? std::string(" (") + std::strerror(error) + ")" : std::string());
        return false;
    }
    return true;
}

}  // namespace sim
