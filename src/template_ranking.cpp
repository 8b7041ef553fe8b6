// The ranking file ranking.txt: 90 lines of decimal integers ended by CR LF,
// one per element of RankingTable, in the current directory.
//
// Promises beyond the plain format:
//  - a save never loses the old tables: the file is replaced whole
//    (platform/os/FileWrite.h), through a link if ranking.txt is one;
//  - no session erases another's scores: a save holds a lock beside the
//    file, reads the file again if someone changed it since this session
//    read it, and enters this session's own new scores into what it found,
//    in the order they were made; the game's tables in memory stay its
//    own, so another session's save never changes a frame of this one;
//  - a file that was read and is malformed is kept under a new name and
//    the game goes on with the default tables; a file that cannot be read
//    just now is left where it is and is never replaced by the defaults.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "sprsystem.h"
#include "template.h"
#include "template_ranking.h"

#include "../platform/os/FileLock.h"
#include "../platform/os/FileRead.h"
#include "../platform/os/FileStatus.h"
#include "../platform/os/FileWrite.h"
#include "../platform/os/NoWriteSession.h"

// ---- pure text routines (no files; also used by the tests and the fuzzer) ----

// "-2147483648\r\n" is the longest line.
constexpr size_t RankingTextCapacity = RankingValues * 13;

namespace {

// Decimal integer at 64-bit width: leading spaces, then an optional sign,
// then at least one digit and nothing else.
bool ParseInt64(const char* p, const char* end, int64_t& value) {
    while (p != end && *p == ' ') ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (p == end) return false;
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t magnitude = 0;
    for (; p != end; ++p) {
        if (*p < '0' || *p > '9') return false;
        const auto digit = static_cast<uint64_t>(*p - '0');
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

}  // namespace

// Reads the 90 values from `text`.  Returns 0 and fills `table` on success;
// otherwise returns the 1-based number of the first bad line, sets
// `lineMissing` when the text ends before it, and leaves `table` untouched.
// A line ends at LF, with a CR before the LF dropped; lines after the 90th
// are ignored.  Each value keeps the low 32 bits of its 64-bit reading.
int ParseRankingText(const char* text, size_t length, int32_t table[90], bool* lineMissing) {
    int32_t values[RankingValues];
    const char* p = text;
    const char* end = text + length;
    *lineMissing = false;
    for (size_t i = 0; i < RankingValues; ++i) {
        const int line = static_cast<int>(i) + 1;
        if (p == end) {
            *lineMissing = true;
            return line;
        }
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* lineEnd = eol ? eol : end;
        const char* valueEnd = (lineEnd != p && lineEnd[-1] == '\r') ? lineEnd - 1 : lineEnd;
        int64_t value = 0;
        if (!ParseInt64(p, valueEnd, value)) return line;
        values[i] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
        p = eol ? eol + 1 : end;
    }
    std::memcpy(table, values, sizeof values);
    return 0;
}

// Writes the 90 lines into `out`; returns their length, or 0 when
// `capacity` is too small (RankingTextCapacity always suffices).
size_t FormatRankingText(const int32_t table[90], char* out, size_t capacity) {
    size_t used = 0;
    for (size_t i = 0; i < RankingValues; ++i) {
        const int n = std::snprintf(out + used, capacity - used, "%d\r\n", table[i]);
        if (n < 0 || static_cast<size_t>(n) >= capacity - used) return 0;
        used += static_cast<size_t>(n);
    }
    return used;
}

// ---- the file ----

namespace {

const char* const RankingName = "ranking.txt";
// Long enough for a session that is itself saving (a sync on a slow disk),
// short enough that the player is never kept waiting long.
constexpr int LockWaitMilliseconds = 3000;
// New scores waiting to be saved; each rank-in is saved at once, so more
// than a few only pile up while saving keeps failing.
constexpr int JournalCapacity = 64;
constexpr size_t PathCapacity = 4096;

struct Entry {
    int32_t table;
    int64_t score;
    int32_t weapon;
    int32_t rank;
};

// ranking.txt as the player names it (full path, for messages), and the
// file it finally is when it is a link: what is read, locked beside,
// replaced and set aside.
char RankingPath[PathCapacity];
char TargetPath[PathCapacity];
char LockPath[PathCapacity + 8];

// The tables the file held when this session last read or wrote it, and
// the file's stamp then.  Unknown while the file could not be read.
int32_t BaseTable[RankingValues];
vplat::FileStamp BaseStamp;
bool BaseKnown = false;

// This session's entries since then, in order.
Entry Journal[JournalCapacity];
int JournalLength = 0;
bool JournalOverflowed = false;

// Set when a broken file could not be moved aside: it is then left alone,
// so no save may replace it.
bool KeepBrokenFile = false;

void FindPaths() {
    std::snprintf(RankingPath, sizeof RankingPath, "%s", vplat::FullPath(RankingName).c_str());
    char why[256];
    if (!vplat::FollowLinks(RankingPath, TargetPath, sizeof TargetPath, why, sizeof why))
        std::snprintf(TargetPath, sizeof TargetPath, "%s", RankingPath);
    std::snprintf(LockPath, sizeof LockPath, "%s.lock", TargetPath);
}

enum class ReadResult { Read, Missing, Unreadable };

// Anything other than a regular file that was read (a folder, a pipe, a
// file too large, one that cannot be opened just now) is Unreadable, with
// `why` saying what; only a missing file is Missing.
ReadResult ReadRankingFile(std::string& text, std::string& why) {
    const vplat::FileContents file = vplat::ReadWholeFile(TargetPath, vplat::FileKind::Ranking);
    switch (file.status) {
    case vplat::ReadStatus::Read:
        text.assign(file.bytes.begin(), file.bytes.end());
        return ReadResult::Read;
    case vplat::ReadStatus::Missing: return ReadResult::Missing;
    default: why = file.reason; return ReadResult::Unreadable;
    }
}

// Reads the file with the stamp it had while it was read: a file replaced
// during the read is read again.
ReadResult ReadWithStamp(std::string& text, vplat::FileStamp& stamp, std::string& why) {
    ReadResult result = ReadResult::Missing;
    for (int attempt = 0; attempt < 3; ++attempt) {
        stamp = vplat::StampOf(TargetPath);
        result = ReadRankingFile(text, why);
        if (result != ReadResult::Read || vplat::StampOf(TargetPath) == stamp) return result;
    }
    return result;
}

void Adopt(const int32_t table[RankingValues], const vplat::FileStamp& stamp) {
    std::memcpy(BaseTable, table, sizeof BaseTable);
    BaseStamp = stamp;
    BaseKnown = true;
}

// Sets the broken file aside.  Returns false (and keeps it, refusing every
// later save) when it cannot be moved; `line` gets the report's end.
bool SetAsideBrokenFile(char* line, size_t size) {
    char keptAs[PathCapacity + 32];
    char why[PathCapacity + 128];
    if (vplat::MoveAside(TargetPath, "broken", keptAs, sizeof keptAs, why, sizeof why)) {
        std::snprintf(line, size, "kept it as %s", keptAs);
        return true;
    }
    const int error = errno;
    if (error == ENOENT) {  // gone meanwhile: nothing to keep
        std::snprintf(line, size, "it is gone now");
        return true;
    }
    KeepBrokenFile = true;
    std::snprintf(line, size,
                  "cannot move it aside (%s), so it is left as it is and the ranking will not be "
                  "saved",
                  std::strerror(error));
    return false;
}

// The last failed save's report; the same failure at exit is not told twice.
char LastSaveFailure[PathCapacity * 4 + 256];

void Tell(const char* line) {
    if (std::strcmp(line, LastSaveFailure) == 0) return;
    std::fputs(line, stderr);
    std::snprintf(LastSaveFailure, sizeof LastSaveFailure, "%s", line);
}

// A save's report of a file it cannot read.
void UnreadableSaveLine(char* line, size_t size, const std::string& why) {
    std::snprintf(line, size,
                  "vantorel: %s: ranking not saved, the file cannot be read (%s) and is left as "
                  "it is\n",
                  RankingPath, why.c_str());
}

}  // namespace

// DataLoad's work.  Returns true when the tables came from the file.
bool LoadRankingFile() {
    KeepBrokenFile = false;
    JournalLength = 0;
    JournalOverflowed = false;
    BaseKnown = false;
    FindPaths();
    std::string text;
    vplat::FileStamp stamp;
    std::string why;
    const ReadResult read = ReadWithStamp(text, stamp, why);
    if (read != ReadResult::Read) {
        FillDefaultRanking();
        if (read == ReadResult::Missing) {
            Adopt(RankingTable, stamp);
            std::fprintf(stderr, "vantorel: %s: missing; using the default tables\n", RankingPath);
        } else {
            std::fprintf(stderr,
                         "vantorel: %s: cannot be read (%s); playing with the default tables, "
                         "and the file is left as it is and not replaced by them\n",
                         RankingPath, why.c_str());
            // That line said it all: a save refused for the same reason
            // adds nothing.
            UnreadableSaveLine(LastSaveFailure, sizeof LastSaveFailure, why);
        }
        return false;
    }
    bool missing = false;
    const int badLine = ParseRankingText(text.data(), text.size(), RankingTable, &missing);
    if (badLine == 0) {
        Adopt(RankingTable, stamp);
        return true;
    }
    FillDefaultRanking();
    char outcome[PathCapacity + 160];
    if (SetAsideBrokenFile(outcome, sizeof outcome)) Adopt(RankingTable, vplat::FileStamp{});
    std::fprintf(stderr, "vantorel: %s: line %d is %s; %s; using the default tables\n", RankingPath,
                 badLine, missing ? "missing" : "not an integer", outcome);
    return false;
}

void NoteRankingEntry(int32_t table, int64_t score, int32_t weapon, int32_t rank) {
    if (JournalLength == JournalCapacity)
        JournalOverflowed = true;
    else
        Journal[JournalLength++] = Entry{table, score, weapon, rank};
    RankingEntryUnsaved = true;
}

namespace {

void TellSaveFailure(const char* why) {
    char line[sizeof LastSaveFailure];
    std::snprintf(line, sizeof line, "vantorel: %s: ranking not saved, %s; %s\n", RankingPath, why,
                  vplat::StampOf(TargetPath).exists ? "the old file is kept"
                                                    : "no ranking file is written");
    Tell(line);
}

// This session's entries made again on `from`, in order, into `merged`.
void EnterJournal(const int32_t from[RankingValues], int32_t merged[RankingValues]) {
    std::memcpy(merged, from, sizeof(int32_t) * RankingValues);
    for (int i = 0; i < JournalLength; ++i) {
        const Entry& e = Journal[i];
        InsertIntoRanking(merged, e.table, e.score, e.weapon, e.rank);
    }
}

// What the save writes, in `merged`: the tables this session last read or
// wrote with its entries since then made again, or, when the file changed
// meanwhile, the file's tables with them.  Returns false when nothing may
// be written.
bool MergeWithFile(int32_t merged[RankingValues]) {
    std::memcpy(merged, RankingTable, sizeof RankingTable);
    // Too many entries to make again (saves kept failing): ours as they are.
    const bool journalWhole = !JournalOverflowed;
    const vplat::FileStamp now = vplat::StampOf(TargetPath);
    const bool gone = !now.exists && now.error == 0;
    if (BaseKnown && (now == BaseStamp || gone)) {
        if (journalWhole) EnterJournal(BaseTable, merged);
        return true;
    }
    std::string text;
    vplat::FileStamp stamp;
    std::string why;
    const ReadResult read = ReadWithStamp(text, stamp, why);
    if (read == ReadResult::Missing) {
        if (BaseKnown && journalWhole) EnterJournal(BaseTable, merged);
        return true;
    }
    char line[sizeof LastSaveFailure];
    if (read == ReadResult::Unreadable) {
        UnreadableSaveLine(line, sizeof line, why);
        Tell(line);
        return false;
    }
    int32_t found[RankingValues];
    bool missing = false;
    const int badLine = ParseRankingText(text.data(), text.size(), found, &missing);
    if (badLine != 0) {
        char outcome[PathCapacity + 160];
        const bool movedAside = SetAsideBrokenFile(outcome, sizeof outcome);
        std::snprintf(line, sizeof line, "vantorel: %s: line %d is %s; %s\n", RankingPath, badLine,
                      missing ? "missing" : "not an integer", outcome);
        Tell(line);
        return movedAside;
    }
    // Unless the file was never read: its tables then win.
    if (BaseKnown && !journalWhole) return true;
    EnterJournal(found, merged);
    return true;
}

}  // namespace

bool RankingEntryUnsaved = false;
bool (*SaveRankingAfterEntry)() = SaveRankingFile;

// DataSave's work.  Returns true when ranking.txt now holds the tables.
bool SaveRankingFile() {
    RankingEntryUnsaved = false;
    // A session without a folder for its scores keeps them in memory, as
    // its one line at start-up said; not even a lock file is made.
    if (vplat::NoWriteSessionReason()) return false;
    FindPaths();  // a link may have been pointed elsewhere meanwhile
    if (KeepBrokenFile) {
        std::fprintf(stderr, "vantorel: %s: not saved, the broken file was left as it is\n",
                     RankingPath);
        return false;
    }
    vplat::ExclusiveFileLock lock;
    char why[PathCapacity * 2 + 128];
    // Without a lock file (a read-only folder) the write below fails and
    // says so itself; only a lock held too long by another is worth a line.
    if (lock.Take(LockPath, LockWaitMilliseconds, why, sizeof why) ==
        vplat::ExclusiveFileLock::TimedOut) {
        // Told once a session: the next save that has to do without the
        // lock adds nothing to know.
        static bool toldLockWait = false;
        if (!toldLockWait)
            std::fprintf(stderr, "vantorel: %s: %s; saving without it\n", RankingPath, why);
        toldLockWait = true;
    }
    // Holding the lock, any temporary file of ours is a killed session's.
    if (lock.Held()) vplat::RemoveLeftoverTemporaries(TargetPath);
    int32_t merged[RankingValues];
    if (!MergeWithFile(merged)) return false;
    char text[RankingTextCapacity];
    const size_t length = FormatRankingText(merged, text, sizeof text);
    if (!vplat::ReplaceFileAtomically(TargetPath, text, length, why, sizeof why)) {
        TellSaveFailure(why);
        return false;
    }
    // The game's own tables stay as they are: what another session saved
    // meanwhile is in the file and shows from the next start, but never
    // changes a frame of this one (which its replay could not play again).
    Adopt(merged, vplat::StampOf(TargetPath));
    JournalLength = 0;
    JournalOverflowed = false;
    LastSaveFailure[0] = '\0';
    return true;
}

// The start-up step: a missing file is created with the default tables.
// When that save fails the defaults simply stay in memory.
bool LoadRankingAtStartUp() {
    LastSaveFailure[0] = '\0';
    KeepBrokenFile = false;
    JournalLength = 0;
    JournalOverflowed = false;
    FindPaths();
    const vplat::FileStamp stamp = vplat::StampOf(TargetPath);
    if (!stamp.exists && stamp.error == 0) {
        FillDefaultRanking();
        Adopt(RankingTable, stamp);
        if (!SaveRankingFile()) return false;
    }
    return LoadRankingFile();
}

void TForm1::DataLoad() { LoadRankingFile(); }
void TForm1::DataSave() { SaveRankingFile(); }
void TForm1::LoadRanking() { LoadRankingAtStartUp(); }
