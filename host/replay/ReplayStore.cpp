// The stored replays: their names, the list, the finding of one by number,
// the saving and the pruning.  See ReplayStore.h.
#include "ReplayStore.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <ctime>

#include "Printable.h"
#include "VerifiedMark.h"
#include "os/FileRead.h"
#include "os/FileStatus.h"
#include "os/FileWrite.h"
#include "os/Folders.h"
#include "os/NoWriteSession.h"
#include "os/UserFolder.h"

namespace replay {

namespace {

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A stored replay's name is its start time, and a session that started in
// the same second as another takes the next number: "STEM.replay",
// "STEM-2.replay", ... "STEM-10.replay".  The second, then the number.
struct NameOrder {
    std::string stem;
    long number = 1;
};

NameOrder OrderOf(const std::string& name) {
    constexpr size_t Stem = sizeof "2026-12-18_19-40-12" - 1;
    NameOrder o{name.substr(0, name.size() - std::strlen(ReplaySuffix)), 1};
    if (o.stem.size() > Stem + 1 && o.stem[Stem] == '-') {
        const std::string counter = o.stem.substr(Stem + 1);
        if (counter.size() < 6 && counter.find_first_not_of("0123456789") == std::string::npos) {
            o.number = std::stol(counter);
            o.stem.resize(Stem);
        }
    }
    return o;
}

// Newest first: by the start written in the replay (a clock set back
// makes names that sort wrongly), then by the name's counter.
bool StartedLater(const StoredReplay& a, const StoredReplay& b) {
    if (a.header.started != b.header.started) return a.header.started > b.header.started;
    const std::string an = a.path.substr(a.path.rfind('/') + 1), bn = b.path.substr(b.path.rfind('/') + 1);
    const NameOrder x = OrderOf(an), y = OrderOf(bn);
    return x.stem != y.stem ? x.stem > y.stem : x.number > y.number;
}

void Delete(const std::string& path) {
    // Another session pruning at the same moment may have been first.
    if (std::string why; !vplat::RemoveFile(path, why) && vplat::StampOf(path.c_str()).exists)
        std::fprintf(stderr, "vantorel: cannot delete the old replay %s: %s\n", Printable(path, 4096).c_str(),
                     why.c_str());
    if (std::string ignored; vplat::StampOf(VerifiedPath(path).c_str()).exists)
        vplat::RemoveFile(VerifiedPath(path), ignored);
}

}  // namespace

std::string ReplayFolder() {
    const std::string player = vplat::PlayerFolderPath();
    return player.empty() ? "" : player + "/replays";
}

SessionStart Now() {
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char written[32], stem[32];
    std::strftime(written, sizeof written, "%Y-%m-%d %H:%M:%S UTC", &utc);
    std::strftime(stem, sizeof stem, "%Y-%m-%d_%H-%M-%S", &utc);
    return SessionStart{written, stem};
}

ReplaySaver::ReplaySaver(std::string folder, std::string stem)
    : folder_(std::move(folder)), stem_(std::move(stem)) {}

bool ReplaySaver::Save(const std::string& text) {
    // A session without a folder for its scores writes nothing, as its one
    // line at start-up said.
    if (vplat::NoWriteSessionReason()) return false;
    char why[512] = "";
    bool ok = false;
    if (folder_.empty()) {
        std::snprintf(why, sizeof why, "no home folder is known");
    } else if (!path_.empty()) {
        ok = vplat::ReplaceFileAtomically(path_.c_str(), text.data(), text.size(), why, sizeof why);
    } else if (vplat::MakeFolders(folder_)) {
        // Two sessions that start in the same second take the next free name.
        for (int n = 1; n < 1000 && !ok; ++n) {
            std::string name = folder_ + "/" + stem_;
            if (n > 1) {
                name += '-';
                name += std::to_string(n);
            }
            name += ReplaySuffix;
            const vplat::NewFile r =
                vplat::CreateNewFile(name.c_str(), text.data(), text.size(), why, sizeof why);
            if (r == vplat::NewFile::Written) {
                path_ = name;
                ok = true;
            } else if (r == vplat::NewFile::Failed) {
                break;
            }
        }
        if (!ok && !why[0]) std::snprintf(why, sizeof why, "no free name in %s", folder_.c_str());
    } else {
        std::snprintf(why, sizeof why, "cannot make %s", folder_.c_str());
    }
    if (ok) {
        lastFailure_.clear();
        MarkVerified(path_, Fingerprint(text));  // its claims are the game's own
        return true;
    }
    // The same failure at every game over is told once.
    if (lastFailure_ != why) std::fprintf(stderr, "vantorel: replay not saved: %s\n", why);
    lastFailure_ = why;
    return false;
}

// Through the checked reader: a pipe or a device named like a replay
// would otherwise stop the listing, and the pruning at exit, for good.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& why) {
    const vplat::FileContents file = vplat::ReadWholeFile(path, vplat::FileKind::Replay);
    if (file.status != vplat::ReadStatus::Read) {
        why = file.reason;
        return false;
    }
    text.assign(file.bytes.begin(), file.bytes.end());
    return true;
}

bool ReadReplayBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    vplat::FileContents file = vplat::ReadWholeFile(path, vplat::FileKind::Replay);
    if (file.status != vplat::ReadStatus::Read) {
        why = file.reason;
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

std::vector<StoredReplay> ListReplays(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : vplat::FolderEntries(folder))
        if (name[0] != '.' && EndsWith(name, ReplaySuffix)) names.push_back(name);
    std::vector<StoredReplay> out;
    for (const std::string& name : names) {
        StoredReplay r;
        r.path = folder + "/" + name;
        std::vector<uint8_t> bytes;
        std::string why;
        if (!ReadReplayBytes(r.path, bytes, why)) continue;
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!ReadHeader(text, r.header, why)) continue;
        r.verified = IsVerified(r.path, Fingerprint(text));
        out.push_back(std::move(r));
    }
    std::sort(out.begin(), out.end(), StartedLater);
    return out;
}

bool HoldsTopTenEntry(const ReplayHeader& h, const int32_t ranking[90]) {
    for (const GameEntry& g : h.games) {
        if (g.place < 1 || g.stage < 1 || g.stage > 3) continue;
        const int32_t* table = ranking + 30 * (g.stage - 1);
        for (int p = 0; p < 10; ++p)
            if (table[p] == g.score && table[10 + p] == g.weapon) return true;
    }
    return false;
}

void PruneReplays(const std::string& folder, const int32_t* ranking, const std::string& own) {
    int withGames = 0, withoutGames = 0;
    for (const StoredReplay& r : ListReplays(folder)) {
        if (r.path == own) continue;
        if (r.header.games.empty()) {
            if (++withoutGames > KeptWithoutGames) Delete(r.path);
            continue;
        }
        // Without the player's own tables no replay with a game can be
        // judged: they are all kept until the tables are known again.
        if (!ranking || HoldsTopTenEntry(r.header, ranking)) continue;
        if (++withGames > KeptOthers) Delete(r.path);
    }
}

int RemoveStaleTemporaries(const std::string& folder) {
    constexpr int64_t StaleSeconds = 60;
    int removed = 0;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (const std::string& name : vplat::FolderEntries(folder)) {
        const size_t tmp = name.rfind(".tmp-");
        if (tmp == std::string::npos || tmp + 11 != name.size()) continue;
        const std::string target = name.substr(0, tmp);
        if (!EndsWith(target, ReplaySuffix) && !EndsWith(target, VerifiedSuffix)) continue;
        const std::string path = folder + "/" + name;
        // A link is never followed out of the folder: only plain files go.
        if (vplat::IsLink(path)) continue;
        const vplat::FileStamp st = vplat::StampOf(path.c_str());
        if (!st.exists || !st.regular || now - st.modifiedNs / 1000000000 < StaleSeconds) continue;
        if (std::string why; vplat::RemoveFile(path, why)) ++removed;
    }
    return removed;
}

int PrintReplayList(const std::string& folder, std::FILE* out) {
    const std::vector<StoredReplay> list = ListReplays(folder);
    const std::string shownFolder = Printable(folder, 4096);
    if (list.empty()) {
        std::fprintf(out, "no replays in %s\n", shownFolder.c_str());
        return 0;
    }
    std::fprintf(out, "replays in %s (newest first):\n", shownFolder.c_str());
    bool someUnverified = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const ReplayHeader& h = list[i].header;
        const int64_t seconds = h.frames / 50;
        someUnverified = someUnverified || !list[i].verified;
        std::fprintf(out, "%3zu  %s  %lld:%02d:%02d  %zu game%s%s\n", i + 1, Printable(h.started).c_str(),
                     static_cast<long long>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                     static_cast<int>(seconds % 60), h.games.size(), h.games.size() == 1 ? "" : "s",
                     list[i].verified ? "" : "  (not verified)");
        for (size_t g = 0; g < h.games.size(); ++g) {
            const GameEntry& e = h.games[g];
            char place[32] = "not ranked";
            if (!e.over) std::snprintf(place, sizeof place, "unfinished");
            if (e.place > 0) std::snprintf(place, sizeof place, "place %d", e.place);
            std::fprintf(out, "       game %zu: stage %d  %-7s  score %lld  %s\n", g + 1, e.stage,
                         WeaponName(e.weapon), static_cast<long long>(e.score), place);
        }
    }
    if (someUnverified)
        std::fprintf(out,
                     "(not verified: edited, or recorded elsewhere; what it claims is its own word until "
                     "vantorel-sim --verify N accepts it)\n");
    return 0;
}

bool FindReplay(const std::string& fileOrNumber, const std::string& folder, std::string& path,
                std::string& why) {
    const bool number = !fileOrNumber.empty() && fileOrNumber.size() < 7 &&
                        fileOrNumber.find_first_not_of("0123456789") == std::string::npos &&
                        !vplat::StampOf(fileOrNumber.c_str()).exists;
    if (!number) {
        path = fileOrNumber;
        return true;
    }
    const std::vector<StoredReplay> list = ListReplays(folder);
    const size_t n = std::stoul(fileOrNumber);
    if (n < 1 || n > list.size()) {
        why = "no replay number " + fileOrNumber + " in " + Printable(folder, 4096) + " (vantorel --replays lists " +
              std::to_string(list.size()) + ")";
        return false;
    }
    path = list[n - 1].path;
    return true;
}

}  // namespace replay
