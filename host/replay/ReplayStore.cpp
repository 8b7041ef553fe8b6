// The stored replays: their names, the list, the finding of one by number,
// the saving and the pruning.  See ReplayStore.h.
#include "ReplayStore.h"

#include <algorithm>
#include <cstring>
#include <ctime>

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

// Newest first.
bool StartedLater(const std::string& a, const std::string& b) {
    const NameOrder x = OrderOf(a), y = OrderOf(b);
    return x.stem != y.stem ? x.stem > y.stem : x.number > y.number;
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

std::vector<StoredReplay> ListReplays(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : vplat::FolderEntries(folder))
        if (name[0] != '.' && EndsWith(name, ReplaySuffix)) names.push_back(name);
    std::sort(names.begin(), names.end(), StartedLater);
    std::vector<StoredReplay> out;
    for (const std::string& name : names) {
        StoredReplay r;
        r.path = folder + "/" + name;
        std::string text, why;
        if (ReadWholeFile(r.path, text, why) && ReadHeader(text, r.header, why)) out.push_back(r);
    }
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

void PruneReplays(const std::string& folder, const int32_t ranking[90]) {
    int others = 0;
    for (const StoredReplay& r : ListReplays(folder)) {
        if (HoldsTopTenEntry(r.header, ranking)) continue;
        if (++others <= KeptOthers) continue;
        if (std::string why; !vplat::RemoveFile(r.path, why))
            std::fprintf(stderr, "vantorel: cannot delete the old replay %s: %s\n", r.path.c_str(), why.c_str());
    }
}

int PrintReplayList(const std::string& folder, std::FILE* out) {
    const std::vector<StoredReplay> list = ListReplays(folder);
    if (list.empty()) {
        std::fprintf(out, "no replays in %s\n", folder.c_str());
        return 0;
    }
    std::fprintf(out, "replays in %s (newest first):\n", folder.c_str());
    for (size_t i = 0; i < list.size(); ++i) {
        const ReplayHeader& h = list[i].header;
        const int64_t seconds = h.frames / 50;
        std::fprintf(out, "%3zu  %s  %d:%02d:%02d  %zu game%s\n", i + 1, h.started.c_str(),
                     static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                     static_cast<int>(seconds % 60), h.games.size(), h.games.size() == 1 ? "" : "s");
        for (size_t g = 0; g < h.games.size(); ++g) {
            const GameEntry& e = h.games[g];
            char place[32] = "not ranked";
            if (e.place > 0) std::snprintf(place, sizeof place, "place %d", e.place);
            if (!e.over) std::snprintf(place, sizeof place, "unfinished");
            std::fprintf(out, "       game %zu: stage %d  %-7s  score %lld  %s\n", g + 1, e.stage,
                         WeaponName(e.weapon), static_cast<long long>(e.score), place);
        }
    }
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
        why = "no replay number " + fileOrNumber + " in " + folder + " (vantorel --replays lists " +
              std::to_string(list.size()) + ")";
        return false;
    }
    path = list[n - 1].path;
    return true;
}

}  // namespace replay
