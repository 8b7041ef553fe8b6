// The converted pictures on their way to the encoder, lent to its pipe
// page by page rather than copied into it (Ffmpeg::Lend).  A picture the
// pipe may still be reading is never written over: there are enough of
// them that by the time one comes round again, a pipe's worth of later
// pictures has gone in after it.  Each keeps the game picture it shows, so
// that bringing it up to date converts only what changed since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace video {

class PictureRing {
public:
    // Room for pictures of `pictureBytes` each, behind a pipe that holds
    // `pipeBytes`.
    void Reserve(size_t pictureBytes, size_t pipeBytes);
    // The next picture to write, and the game picture it shows (640 x 480;
    // PictureScaler::UnknownPixel where it shows nothing yet).
    struct Slot {
        uint8_t* picture;
        uint32_t* shown;
    };
    Slot Next();
    size_t Count() const { return slots_.size(); }

private:
    struct Stored {
        std::vector<uint8_t> bytes;  // the picture starts at its first whole page
        size_t offset = 0;
        std::vector<uint32_t> shown;
    };
    std::vector<Stored> slots_;
    size_t next_ = 0;
};

}  // namespace video
