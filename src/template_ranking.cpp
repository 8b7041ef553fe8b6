// The ranking file ranking.txt: 90 lines of decimal integers ended by CR LF,
// one per element of RankingTable, in the current directory.
//
// Two promises beyond the plain format:
//  - a save never loses the old tables: it writes a temporary file beside
//    ranking.txt, syncs it and renames it over the old one;
//  - a file that cannot be read or parsed does not stop the game: it is
//    kept under a new name and the game goes on with the default tables.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "sprsystem.h"
#include "template.h"
#include "template_ranking.h"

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
const char* const TempName = "ranking.txt.tmp";

// Set when a broken file could not be moved aside: it is then left alone,
// so the save at exit must not replace it.
bool KeepBrokenFile = false;

bool ReadWholeFile(const char* name, std::string& text, int& error) {
    FILE* f = std::fopen(name, "rb");
    if (!f) {
        error = errno;
        return false;
    }
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    const bool failed = std::ferror(f) != 0;
    error = errno;
    std::fclose(f);
    return !failed;
}

// Rename that refuses to replace an existing `to`.
bool RenameNoReplace(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without no-replace renames: look first.
    struct stat st;
    if (lstat(to, &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from, to) == 0;
}

// Moves ranking.txt to the first free name of ranking.txt.broken,
// ranking.txt.broken.1, ...  Returns false with errno set when it cannot.
bool SetAsideBrokenFile(char* keptAs, size_t size) {
    for (int k = 0; k < 100000; ++k) {
        if (k == 0)
            std::snprintf(keptAs, size, "%s.broken", RankingName);
        else
            std::snprintf(keptAs, size, "%s.broken.%d", RankingName, k);
        if (RenameNoReplace(RankingName, keptAs)) return true;
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// Finishes the one-line report of a bad file: set it aside, fall back to
// the default tables.  `problem` says what was wrong.
void RecoverFromBrokenFile(const char* problem) {
    char keptAs[64];
    FillDefaultRanking();
    if (SetAsideBrokenFile(keptAs, sizeof keptAs)) {
        std::fprintf(stderr, "%s: %s; kept it as %s and using the default tables\n", RankingName,
                     problem, keptAs);
        return;
    }
    const int error = errno;
    if (error == ENOENT) {
        std::fprintf(stderr, "%s: %s; using the default tables\n", RankingName, problem);
        return;
    }
    KeepBrokenFile = true;
    std::fprintf(stderr,
                 "%s: %s; cannot move it aside (%s), so it is left as it is and the ranking will "
                 "not be saved; using the default tables\n",
                 RankingName, problem, std::strerror(error));
}

// The rename is done when this runs; a folder that cannot be synced only
// weakens the guarantee against a power cut, so errors are not reported.
void SyncCurrentDirectory() {
    const int fd = open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Writes the text to the temporary file and puts it in place.  On failure
// returns the step that failed, with `error` set.
const char* ReplaceRankingFile(const char* text, size_t length, int& error) {
    FILE* f = std::fopen(TempName, "wb");
    if (!f) {
        error = errno;
        return "cannot create ranking.txt.tmp";
    }
    const char* failed = nullptr;
    if (std::fwrite(text, 1, length, f) != length)
        failed = "cannot write ranking.txt.tmp";
    else if (std::fflush(f) != 0 || fsync(fileno(f)) != 0)
        failed = "cannot flush ranking.txt.tmp";
    if (failed) error = errno;
    if (std::fclose(f) != 0 && !failed) {
        error = errno;
        failed = "cannot close ranking.txt.tmp";
    }
    if (!failed && std::rename(TempName, RankingName) != 0) {
        error = errno;
        failed = "cannot rename ranking.txt.tmp over ranking.txt";
    }
    if (failed) {
        std::remove(TempName);
        return failed;
    }
    SyncCurrentDirectory();
    return nullptr;
}

}  // namespace

// DataLoad's work.  Returns true when the tables came from the file.
bool LoadRankingFile() {
    KeepBrokenFile = false;
    std::string text;
    int error = 0;
    if (!ReadWholeFile(RankingName, text, error)) {
        char problem[160];
        std::snprintf(problem, sizeof problem, "cannot be read (%s)", std::strerror(error));
        RecoverFromBrokenFile(problem);
        return false;
    }
    bool missing = false;
    const int badLine = ParseRankingText(text.data(), text.size(), RankingTable, &missing);
    if (badLine == 0) return true;
    char problem[64];
    std::snprintf(problem, sizeof problem, "line %d is %s", badLine,
                  missing ? "missing" : "not an integer");
    RecoverFromBrokenFile(problem);
    return false;
}

namespace {

// The last failed save's report; the same failure at exit is not told twice.
char LastSaveFailure[256];

void TellSaveFailure(const char* failed, int error) {
    struct stat st;
    const bool oldFileThere = stat(RankingName, &st) == 0;
    char line[sizeof LastSaveFailure];
    std::snprintf(line, sizeof line, "%s: ranking not saved, %s (%s); %s\n", RankingName, failed,
                  std::strerror(error),
                  oldFileThere ? "the old file is kept" : "no ranking file is written");
    if (std::strcmp(line, LastSaveFailure) == 0) return;
    std::fputs(line, stderr);
    std::memcpy(LastSaveFailure, line, sizeof line);
}

}  // namespace

// DataSave's work.  Returns true when ranking.txt now holds the tables.
bool SaveRankingFile() {
    if (KeepBrokenFile) {
        std::fprintf(stderr, "%s: not saved, the broken file was left as it is\n", RankingName);
        return false;
    }
    char text[RankingTextCapacity];
    const size_t length = FormatRankingText(RankingTable, text, sizeof text);
    int error = 0;
    const char* failed = ReplaceRankingFile(text, length, error);
    if (!failed) {
        LastSaveFailure[0] = '\0';
        return true;
    }
    TellSaveFailure(failed, error);
    return false;
}

// The start-up step: a missing file is created with the default tables.
// When that save fails the defaults simply stay in memory.
bool LoadRankingAtStartUp() {
    LastSaveFailure[0] = '\0';
    struct stat st;
    if (stat(RankingName, &st) != 0 && errno == ENOENT) {
        FillDefaultRanking();
        if (!SaveRankingFile()) return false;
    }
    return LoadRankingFile();
}

void TForm1::DataLoad() { LoadRankingFile(); }
void TForm1::DataSave() { SaveRankingFile(); }
void TForm1::LoadRanking() { LoadRankingAtStartUp(); }
