// Fuzz target: the replay header reader, which reads files players share.
// sources: host/replay/ReplayFile.cpp
//
// Any input is either refused with a reason, or gives a header that is
// written back and read again to the same values.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../host/replay/ReplayFile.h"

namespace {

// The game writes short texts of printable characters (a version, a
// date): the property holds for those.  A line is written in at most 255
// characters, and the reader drops a line end's carriage return.
bool Writable(const std::string& s) {
    if (s.size() >= 200) return false;
    for (unsigned char c : s)
        if (c < 32 || c == 127) return false;
    return true;
}

bool Same(const replay::ReplayHeader& a, const replay::ReplayHeader& b) {
    if (a.gameVersion != b.gameVersion || a.started != b.started || a.frames != b.frames ||
        a.cut != b.cut || std::memcmp(a.ranking, b.ranking, sizeof a.ranking) != 0 ||
        a.games.size() != b.games.size() || a.hashes.size() != b.hashes.size() ||
        a.final.frame != b.final.frame || a.final.hash != b.final.hash)
        return false;
    for (size_t i = 0; i < a.games.size(); ++i) {
        const replay::GameEntry &x = a.games[i], &y = b.games[i];
        if (x.first != y.first || x.last != y.last || x.stage != y.stage || x.weapon != y.weapon ||
            x.score != y.score || x.place != y.place || x.over != y.over)
            return false;
    }
    for (size_t i = 0; i < a.hashes.size(); ++i)
        if (a.hashes[i].frame != b.hashes[i].frame || a.hashes[i].hash != b.hashes[i].hash) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    replay::ReplayHeader header;
    std::string why;
    if (!replay::ReadHeader(text, header, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (!Writable(header.gameVersion) || !Writable(header.started)) return 0;
    std::string written;
    replay::WriteHeader(header, written);
    replay::ReplayHeader again;
    if (!replay::ReadHeader(written, again, why) || !Same(header, again)) std::abort();
    return 0;
}
