#include "PictureRing.h"

#include <unistd.h>

#include "PictureScaler.h"

namespace video {

void PictureRing::Reserve(size_t pictureBytes, size_t pipeBytes) {
    const long page = sysconf(_SC_PAGESIZE);
    const size_t pageBytes = page > 0 ? static_cast<size_t>(page) : 4096;
    // Whole pages each, so that no page of one is part of another.
    const size_t rounded = (pictureBytes + pageBytes - 1) / pageBytes * pageBytes;
    // When a picture is written again, the others (count - 1 of them) have
    // gone in after it: they must fill the pipe, which then has read it all.
    const size_t count = (pipeBytes + pictureBytes - 1) / pictureBytes + 1;
    slots_.assign(count, Stored{});
    for (Stored& s : slots_) {
        s.bytes.assign(rounded + pageBytes, 0);
        const auto at = reinterpret_cast<uintptr_t>(s.bytes.data());
        s.offset = (pageBytes - at % pageBytes) % pageBytes;
        s.shown.assign(static_cast<size_t>(PictureWidth) * PictureHeight, PictureScaler::UnknownPixel);
    }
    next_ = 0;
}

PictureRing::Slot PictureRing::Next() {
    Stored& s = slots_[next_];
    next_ = (next_ + 1) % slots_.size();
    return Slot{s.bytes.data() + s.offset, s.shown.data()};
}

}  // namespace video
