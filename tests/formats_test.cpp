// The file formats the game reads from disk: the graphics archive, the BMP
// pictures inside it, and the archive tool.  Both readers face files that may
// be damaged or hostile, so most cases here are lies told by a header.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BMPReader.h"
#include "QDArchive.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Blobs = std::vector<std::pair<std::string, Bytes>>;

// Stores the low byte first, the byte order the tests use for both formats. Neither this nor
// `Put32` checks bounds: the bytes from `at` on must already exist.
void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    // Byte i receives bits 8*i and up. 4097, which is 0x1001, becomes the bytes 01 10 00 00.
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

Bytes Blob(size_t n, uint8_t seed) {
    Bytes b(n);
    // Each byte is 7 more than the one before, modulo 256, so data shifted by a byte does not
    // compare equal. `Blob(3, 0)` gives 0, 7, 14.
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed + i * 7);
    return b;
}

void WriteFile(const fs::path& p, const Bytes& b) {
    // Binary mode keeps the bytes as they are, and the stream is closed at the end of the
    // statement, so the file is complete when the function returns.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

Bytes ReadFile(const fs::path& p) {
    Bytes b;
    std::string why;
    // Reads through the library's own reader. A failure marks the test as failed but does not stop
    // it; the caller goes on with whatever `b` holds.
    EXPECT_TRUE(vplat::ReadWholeFile(p.string(), b, why)) << why;
    return b;
}

// A folder of its own for each test that touches the disk.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id separates programs running at once and the test name separates tests.
        // Anything a stopped run left under the same name is deleted before use.
        dir_ = fs::temp_directory_path() /
               ("vantorel-formats-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// ---------------------------------------------------------------- archive

// Two entries after a 12-byte header: "cg1.bmp" (20 bytes) and "Data.Bin" (9).
// Directory records are 1 + name + 8 bytes; the first starts at 12.
const Blobs TwoEntries = {{"cg1.bmp", Blob(20, 1)}, {"Data.Bin", Blob(9, 100)}};
// These positions follow from the two names above. The first record starts at 12, its offset field
// is at 20 and its size field at 24. The second record starts at 28 and the directory ends at 28 +
// 1 + 8 + 8 = 45. With 20 and 9 bytes of data the whole image is 74 bytes long. Changing a name in
// `TwoEntries` moves them all.
constexpr size_t FirstRecord = 12;
constexpr size_t FirstOffsetField = FirstRecord + 1 + 7;
constexpr size_t FirstSizeField = FirstOffsetField + 4;
constexpr size_t SecondRecord = FirstSizeField + 4;
constexpr size_t DirEnd = SecondRecord + 1 + 8 + 8;

TEST(QDArchive, BuildThenParseGivesNamesSizesAndBytes) {
    Bytes image = vplat::BuildQDArchive(TwoEntries);
    std::vector<vplat::QDEntry> entries;
    std::string why;
    ASSERT_TRUE(vplat::ParseQDArchive(image, entries, why)) << why;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].offset, DirEnd);   // data right after the directory, in order
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(entries[i].name, TwoEntries[i].first);
        ASSERT_EQ(entries[i].size, TwoEntries[i].second.size());
        // Cuts the data out by the parsed offset and size, as a reader would, so a wrong value in
        // either shows as different bytes.
        Bytes data(image.begin() + entries[i].offset, image.begin() + entries[i].offset + entries[i].size);
        EXPECT_EQ(data, TwoEntries[i].second);
    }
}

TEST(QDArchive, EmptyArchiveAndEmptyEntriesAreValid) {
    std::vector<vplat::QDEntry> entries;
    std::string why;
    EXPECT_TRUE(vplat::ParseQDArchive(vplat::BuildQDArchive({}), entries, why)) << why;
    EXPECT_TRUE(entries.empty());
    // With two one-letter names and no data the archive is a header and a directory, 12 + 2 * (1 +
    // 1 + 8) = 32 bytes. Entries without bytes must not be taken for damage.
    EXPECT_TRUE(vplat::ParseQDArchive(vplat::BuildQDArchive({{"a", {}}, {"b", {}}}), entries, why)) << why;
    EXPECT_EQ(entries.size(), 2u);
}

TEST(QDArchive, BuildRefusesWhatCannotBeStored) {
    // An empty result is how the builder reports a refusal. Even an archive without entries has a
    // header, so the two cannot be confused.
    EXPECT_TRUE(vplat::BuildQDArchive({{"", {}}}).empty());
    // The name length is stored in a single byte, so 255 characters is the longest name that fits;
    // 256 is refused here and 255 accepted at the end.
    EXPECT_TRUE(vplat::BuildQDArchive({{std::string(256, 'a'), {}}}).empty());
    EXPECT_TRUE(vplat::BuildQDArchive({{"a/b", {}}}).empty());
    // One entry more than the limit of 4096, which the parser also applies to the count in the
    // header.
    EXPECT_TRUE(vplat::BuildQDArchive(Blobs(4097, {"x", {}})).empty());
    EXPECT_FALSE(vplat::BuildQDArchive({{std::string(255, 'a'), {}}}).empty());
}

TEST(QDArchive, EveryTruncationIsRefused) {
    Bytes image = vplat::BuildQDArchive(TwoEntries);
    // Runs through the lengths 0 to 73 of the 74-byte image. The last entry's data ends exactly at
    // the end of the file, so even one missing byte has to be noticed.
    for (size_t n = 0; n < image.size(); ++n) {
        Bytes cut(image.begin(), image.begin() + n);
        std::vector<vplat::QDEntry> entries;
        std::string why;
        EXPECT_FALSE(vplat::ParseQDArchive(cut, entries, why)) << "length " << n;
        EXPECT_FALSE(why.empty()) << "length " << n;
    }
}

// One way to damage a good archive. `damage` works on a freshly built image, so cases cannot
// affect each other, and `reason` need only occur somewhere in the message.
struct ArchiveLie {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* reason;   // expected part of `why`
};

void SetName(Bytes& b, const std::string& seven) {   // replaces "cg1.bmp" (7 bytes)
    // Only the name's bytes change. The length byte before them stays 7, so `seven` must hold at
    // least seven characters.
    std::memcpy(&b[FirstRecord + 1], seven.data(), 7);
}

// The rows alter the 74-byte image of `TwoEntries`. With a count of 3, the parser takes the data
// at 45 for a third record, whose length byte is 1 and whose name is the control code 8, so entry
// 2 is refused. The second entry's 9 bytes end exactly at 74, so a size of 10 is one too many. A
// name length of 255 at position 28 reaches far past the end.
const ArchiveLie ArchiveLies[] = {
    {"bad magic", [](Bytes& b) { b[0] = 'X'; }, "not an archive (bad magic)"},
    {"version 0", [](Bytes& b) { Put32(b, 4, 0); }, "version"},
    {"version 2", [](Bytes& b) { Put32(b, 4, 2); }, "version"},
    {"count over the limit", [](Bytes& b) { Put32(b, 8, 4097); }, "too many entries"},
    {"count beyond the records", [](Bytes& b) { Put32(b, 8, 3); }, "entry 2"},
    {"count 0xFFFFFFFF", [](Bytes& b) { Put32(b, 8, 0xFFFFFFFFu); }, "too many entries"},
    {"name length past the end", [](Bytes& b) { b[SecondRecord] = 255; }, "entry 1"},
    {"name length 0", [](Bytes& b) { b[FirstRecord] = 0; }, "entry 0"},
    {"offset past the end", [](Bytes& b) { Put32(b, FirstOffsetField, 100000); }, "entry 0 runs past the end"},
    {"size past the end", [](Bytes& b) { Put32(b, FirstSizeField, 1000); }, "entry 0 runs past the end"},
    {"size one too many", [](Bytes& b) { Put32(b, SecondRecord + 1 + 8 + 4, 10); }, "entry 1 runs past the end"},
    // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, which would look inside the file.
    {"offset + size wraps", [](Bytes& b) { Put32(b, FirstOffsetField, 0xFFFFFFF0u); Put32(b, FirstSizeField, 0x20); },
     "entry 0 runs past the end"},
    {"data inside the directory", [](Bytes& b) { Put32(b, FirstOffsetField, 4); }, "entry 0 starts inside"},
    {"slash in a name", [](Bytes& b) { SetName(b, "../x.bm"); }, "entry 0 has a bad name"},
    {"backslash in a name", [](Bytes& b) { SetName(b, "a\\b.bmp"); }, "entry 0 has a bad name"},
    {"space in a name", [](Bytes& b) { SetName(b, "cg1 bmp"); }, "entry 0 has a bad name"},
    {"control code in a name", [](Bytes& b) { b[FirstRecord + 3] = '\n'; }, "entry 0 has a bad name"},
    {"high byte in a name", [](Bytes& b) { b[FirstRecord + 3] = 0xE9; }, "entry 0 has a bad name"},
    {"name ..", [](Bytes& b) { b[FirstRecord] = 2; b[FirstRecord + 1] = b[FirstRecord + 2] = '.'; },
     "entry 0"},
};

TEST(QDArchive, LyingArchivesAreRefusedWithAReason) {
    for (const ArchiveLie& lie : ArchiveLies) {
        Bytes image = vplat::BuildQDArchive(TwoEntries);
        lie.damage(image);
        // The list starts with one entry of its own, so the test can see whether a refused archive
        // cleared it or added to it.
        std::vector<vplat::QDEntry> entries = {{"kept", 1, 2}};
        std::string why;
        EXPECT_FALSE(vplat::ParseQDArchive(image, entries, why)) << lie.what;
        EXPECT_NE(why.find(lie.reason), std::string::npos) << lie.what << ": got \"" << why << "\"";
        ASSERT_EQ(entries.size(), 1u) << lie.what << ": a refused archive leaves the list alone";
    }
}

TEST(QDArchive, OverlappingEntriesAreAllowed) {
    // The format does not forbid two entries sharing bytes; readers only need bounds.
    Bytes image = vplat::BuildQDArchive(TwoEntries);
    // Position 28 + 1 + 8 = 37 is the second entry's offset field. Pointing it at 45, where the
    // first entry's data begins, makes the two share bytes, and 45 + 9 = 54 is still inside the
    // file.
    Put32(image, SecondRecord + 1 + 8, uint32_t(DirEnd));
    std::vector<vplat::QDEntry> entries;
    std::string why;
    EXPECT_TRUE(vplat::ParseQDArchive(image, entries, why)) << why;
}

// Adds nothing to the temporary folder; it gives the archive tests that need a real file a suite
// name of their own.
class QDArchiveFile : public TempDirTest {};

TEST_F(QDArchiveFile, ReadEntryIgnoresCaseAndTakesTheFirstOfDuplicates) {
    Blobs files = TwoEntries;
    // Differs from the first entry's name only in case, and holds 5 bytes instead of 20, so
    // picking the wrong one of the two cannot go unnoticed.
    files.push_back({"CG1.BMP", Blob(5, 200)});
    fs::path archive = dir_ / "cg.qda";
    WriteFile(archive, vplat::BuildQDArchive(files));
    struct { const char* ask; Bytes want; } cases[] = {
        {"cg1.bmp", TwoEntries[0].second},
        {"CG1.BMP", TwoEntries[0].second},
        {"Cg1.Bmp", TwoEntries[0].second},
        {"data.bin", TwoEntries[1].second},
    };
    for (const auto& c : cases) {
        Bytes out;
        std::string why;
        ASSERT_TRUE(vplat::ReadQDEntry(archive.string(), c.ask, out, why)) << c.ask << ": " << why;
        EXPECT_EQ(out, c.want) << c.ask;
    }
}

TEST_F(QDArchiveFile, ReadEntryFailsWithAReason) {
    fs::path archive = dir_ / "cg.qda";
    WriteFile(archive, vplat::BuildQDArchive(TwoEntries));
    // 40 bytes are more than the 12-byte header, so this file is refused for its first bytes and
    // not for being too short.
    WriteFile(dir_ / "junk.qda", Blob(40, 3));
    ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    // "cg1.bm" is the beginning of a stored name, which shows that the whole name has to match.
    // The reasons are compared whole here, so a change of wording in the reader must be repeated
    // in this table.
    struct { fs::path file; const char* entry; const char* reason; } cases[] = {
        {archive, "cg6.bmp", "no entry named cg6.bmp"},
        {archive, "cg1.bm", "no entry named cg1.bm"},
        {dir_ / "missing.qda", "cg1.bmp", "cannot open: No such file or directory"},
        {dir_ / "junk.qda", "cg1.bmp", "not an archive (bad magic)"},
        {dir_, "cg1.bmp", "not a regular file (a folder)"},
        {"/dev/zero", "cg1.bmp", "not a regular file (a character device)"},   // would never end
        {dir_ / "pipe", "cg1.bmp", "not a regular file (a named pipe)"},   // would wait for a writer
    };
    for (const auto& c : cases) {
        // Holds a known byte before the call, so that clearing or partly filling the output would
        // be seen.
        Bytes out = {42};
        std::string why;
        EXPECT_FALSE(vplat::ReadQDEntry(c.file.string(), c.entry, out, why)) << c.entry;
        EXPECT_EQ(why, c.reason);
        EXPECT_EQ(out, Bytes{42}) << "a failed read leaves the output alone";
    }
}

// ---------------------------------------------------------------- the tool

class QDATool : public TempDirTest {
protected:
    // VANTOREL_BIN_DIR must be defined as a string when the tests are compiled; the tool is looked
    // for at a fixed place below it.
    static std::string Tool() { return std::string(VANTOREL_BIN_DIR) + "/tools/qdatool/vantorel-qda"; }
    // Runs the tool with `args`; returns its exit status, output in out_, errors in err_.
    int Run(const std::string& args) {
        // The shell splits `args` into words, so callers quote paths with `Q` and leave the
        // command words bare. Both output files are overwritten by each run.
        std::string cmd = "'" + Tool() + "' " + args + " >'" + (dir_ / "out.txt").string() + "' 2>'" +
                          (dir_ / "err.txt").string() + "'";
        int status = std::system(cmd.c_str());
        Bytes o = ReadFile(dir_ / "out.txt"), e = ReadFile(dir_ / "err.txt");
        out_.assign(o.begin(), o.end());
        err_.assign(e.begin(), e.end());
        // WEXITSTATUS means something only after a normal exit. Otherwise -1 is returned, which no
        // test expects, so an abnormal end cannot pass for a refusal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Single quotes keep spaces, as in the file "a b", from splitting a path into two arguments.
    // The path itself must not contain a single quote.
    std::string Q(const fs::path& p) { return std::string("'").append(p.string()).append("'"); }
    std::string out_, err_;
};

TEST_F(QDATool, PackListExtractGiveTheSameBytes) {
    ASSERT_TRUE(fs::exists(Tool())) << "build vantorel-qda first";
    fs::create_directories(dir_ / "in" / "sub");
    WriteFile(dir_ / "in" / "cg1.bmp", Blob(300, 9));
    // Lies in a subfolder, yet the listing shows plain "Music.MID": just the last part of the path
    // is stored, with its case kept.
    WriteFile(dir_ / "in" / "sub" / "Music.MID", Blob(7, 1));
    WriteFile(dir_ / "in" / "empty", {});
    fs::path archive = dir_ / "cg.qda";
    ASSERT_EQ(Run("pack " + Q(archive) + " " + Q(dir_ / "in" / "cg1.bmp") + " " +
                  Q(dir_ / "in" / "sub" / "Music.MID") + " " + Q(dir_ / "in" / "empty")), 0) << err_;
    EXPECT_EQ(Run("list " + Q(archive)), 0) << err_;
    // The listing follows the order of the pack command, one line per entry with its name and
    // size; the empty file is listed too.
    EXPECT_EQ(out_, "cg1.bmp 300\nMusic.MID 7\nempty 0\n");

    ASSERT_EQ(Run("extract " + Q(archive) + " " + Q(dir_ / "all")), 0) << err_;
    // The target folder "all" is not made by the test, so the tool has to create it.
    EXPECT_EQ(ReadFile(dir_ / "all" / "cg1.bmp"), Blob(300, 9));
    EXPECT_EQ(ReadFile(dir_ / "all" / "Music.MID"), Blob(7, 1));
    EXPECT_EQ(ReadFile(dir_ / "all" / "empty"), Bytes{});

    // Named extraction matches without regard to case and writes the stored name.
    ASSERT_EQ(Run("extract " + Q(archive) + " " + Q(dir_ / "one") + " music.mid"), 0) << err_;
    EXPECT_EQ(ReadFile(dir_ / "one" / "Music.MID"), Blob(7, 1));
    // When names are given, the other entries must not be written.
    EXPECT_FALSE(fs::exists(dir_ / "one" / "cg1.bmp"));

    // Packing again replaces the archive whole and leaves no temporary behind.
    ASSERT_EQ(Run("pack " + Q(archive) + " " + Q(dir_ / "in" / "empty")), 0) << err_;
    EXPECT_EQ(Run("list " + Q(archive)), 0);
    EXPECT_EQ(out_, "empty 0\n");
    size_t files = 0;
    // Counts the regular files directly in the test folder, leaving out the two that `Run` writes.
    // Just cg.qda may remain; a forgotten temporary would make it two.
    for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file() && e.path().filename() != "out.txt" && e.path().filename() != "err.txt";
    EXPECT_EQ(files, 1u);
}

TEST_F(QDATool, FailuresExitOneWithAReasonAndBadCommandLinesTwo) {
    ASSERT_TRUE(fs::exists(Tool())) << "build vantorel-qda first";
    fs::path archive = dir_ / "cg.qda";
    WriteFile(archive, vplat::BuildQDArchive(TwoEntries));
    Bytes lying = vplat::BuildQDArchive(TwoEntries);
    // Raises the first entry's size from 20 to 1000, far beyond the end of the 74-byte file.
    Put32(lying, FirstSizeField, 1000);
    WriteFile(dir_ / "lying.qda", lying);
    // The output folder lies one level below the test folder. An entry called "../x.bm" written
    // from there would land in the test folder itself, where the last check looks for it.
    fs::create_directories(dir_ / "o");
    Bytes escaping = vplat::BuildQDArchive(TwoEntries);
    SetName(escaping, "../x.bm");
    WriteFile(dir_ / "o" / "escaping.qda", escaping);
    WriteFile(dir_ / "a b", Blob(3, 0));
    fs::create_directories(dir_ / "x");
    // The pack case with two equal names uses this file and a path to CG1.bmp in the same folder.
    // No test creates the latter, so where file names are case-sensitive the clash has to be found
    // before that file is opened.
    WriteFile(dir_ / "x" / "cg1.bmp", Blob(3, 0));
    // Status 1 stands for a well-formed command that failed, 2 for a command line the tool cannot
    // use: no command, an unknown one, or the wrong number of arguments.
    struct { std::string args; int status; const char* reason; } cases[] = {
        {"list " + Q(dir_ / "none.qda"), 1, "cannot open: No such file or directory"},
        {"list " + Q(dir_ / "lying.qda"), 1, "entry 0 runs past the end of the file"},
        {"extract " + Q(dir_ / "lying.qda") + " " + Q(dir_ / "o"), 1, "runs past the end"},
        {"extract " + Q(archive) + " " + Q(dir_ / "o") + " cg6.bmp", 1, "no entry named cg6.bmp"},
        {"extract " + Q(dir_ / "o" / "escaping.qda") + " " + Q(dir_ / "o"), 1, "entry 0 has a bad name"},
        {"pack " + Q(dir_ / "n.qda") + " " + Q(dir_ / "none"), 1, "cannot open"},
        {"pack " + Q(dir_ / "n.qda") + " " + Q(dir_ / "a b"), 1, "name cannot be stored"},
        {"pack " + Q(dir_ / "n.qda") + " " + Q(dir_ / "x" / "cg1.bmp") + " " + Q(archive) + " " +
             Q(dir_ / "x" / ".." / "x" / "CG1.bmp"), 1, "two files named"},
        {"", 2, "usage"},
        {"list", 2, "usage"},
        {"list a b", 2, "usage"},
        {"extract " + Q(archive), 2, "usage"},
        {"pack " + Q(dir_ / "n.qda"), 2, "usage"},
        {"unpack " + Q(archive), 2, "usage"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << c.args;
        EXPECT_NE(err_.find(c.reason), std::string::npos) << c.args << ": got \"" << err_ << "\"";
        // Failures of the work itself must fit on one line. The usage text is exempt and may take
        // several.
        if (c.status == 1) {
            EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << "one line: " << err_;
        }
    }
    // Each pack case aimed at n.qda is meant to fail, whether for a missing file, an unusable
    // name, a clash or missing arguments.
    EXPECT_FALSE(fs::exists(dir_ / "n.qda")) << "a failed pack writes nothing";
    // Both the lying archive and the request for cg6.bmp were extracted to this folder. In neither
    // case may the first entry be written before the failure is noticed.
    EXPECT_FALSE(fs::exists(dir_ / "o" / "cg1.bmp"));
    EXPECT_FALSE(fs::exists(dir_ / "x.bm")) << "an entry name must not reach outside DIR";
}

// ---------------------------------------------------------------- BMP

// Builds a BMP in memory.  `pixels` are top row first: colour indices for
// 8-bit pictures, 0x00RRGGBB otherwise.
struct BmpSpec {
    int width = 0, height = 0;   // height < 0: stored top-down
    int bits = 8;
    std::vector<uint32_t> table;   // 8-bit colour table, 0x00RRGGBB
    uint32_t coloursUsed = 0;      // as written into the header
    uint32_t infoSize = 40;
    // Must hold width times the absolute height values; `MakeBMP` reads that many without
    // checking.
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> masks;   // red, green, blue (and alpha): BI_BITFIELDS when given
};

constexpr size_t InfoHeaderAt = 14;   // where the information header starts
// Positions counted from the start of the file, so they can be passed straight to `Put16` and
// `Put32`: width at 18, height at 22, planes at 26, bits at 28, compression at 30 and colours used
// at 46.
constexpr size_t PixelOffsetField = 10, WidthField = InfoHeaderAt + 4, HeightField = InfoHeaderAt + 8,
                 PlanesField = InfoHeaderAt + 12, BitsField = InfoHeaderAt + 14, CompressionField = InfoHeaderAt + 16,
                 ColoursUsedField = InfoHeaderAt + 32;

// Lays the file out as headers, masks if they follow the header, colour table and rows, and
// computes the pixel offset from those sizes. It writes what the spec says without judging it; the
// tests that need a bad header damage the finished bytes afterwards.
Bytes MakeBMP(const BmpSpec& s) {
    const int rows = s.height < 0 ? -s.height : s.height;
    // Rounds a row up to a multiple of four bytes. Width 5 at 8 bits gives (40 + 31) / 32 * 4 = 8,
    // so three bytes of padding; width 1 at 24 bits gives 4, so one byte.
    const size_t rowBytes = (size_t(s.width) * size_t(s.bits) + 31) / 32 * 4;
    // Masks lie at the end of a 40-byte header: after it, or inside a longer one.
    const size_t masksAfterHeader = (!s.masks.empty() && s.infoSize < 52) ? 12 : 0;
    // With a 40-byte header the table starts at 54, or at 66 when three masks follow the header.
    const size_t tableAt = InfoHeaderAt + s.infoSize + masksAfterHeader;
    const size_t pixelAt = tableAt + s.table.size() * 4;
    // Filling with zeros also sets the fields not written below. Compression in particular stays
    // 0, meaning plain rows, unless masks are given.
    Bytes b(pixelAt + rowBytes * size_t(rows), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, PixelOffsetField, uint32_t(pixelAt));
    Put32(b, InfoHeaderAt, s.infoSize);
    Put32(b, WidthField, uint32_t(s.width));
    // A negative height is stored as its 32-bit two's complement pattern, which is how a BMP marks
    // rows that run from the top down.
    Put32(b, HeightField, uint32_t(s.height));
    Put16(b, PlanesField, 1);
    Put16(b, BitsField, uint16_t(s.bits));
    Put32(b, ColoursUsedField, s.coloursUsed);
    if (!s.masks.empty()) Put32(b, CompressionField, 3);
    // The masks start at 14 + 40 = 54 in both layouts: directly behind a 40-byte header, or at the
    // same place inside a longer one.
    for (size_t i = 0; i < s.masks.size(); ++i) Put32(b, InfoHeaderAt + 40 + 4 * i, s.masks[i]);
    for (size_t i = 0; i < s.table.size(); ++i) {
        // A table entry is stored as blue, green, red and a reserved byte, the reverse of how
        // 0x00RRGGBB is written.
        b[tableAt + 4 * i] = uint8_t(s.table[i]);
        b[tableAt + 4 * i + 1] = uint8_t(s.table[i] >> 8);
        b[tableAt + 4 * i + 2] = uint8_t(s.table[i] >> 16);
        b[tableAt + 4 * i + 3] = 0x5A;   // reserved: must not leak into colours
    }
    for (int y = 0; y < rows; ++y) {
        // For three rows stored bottom-up, picture row 0 goes to file row 2 and row 2 to file row
        // 0.
        const int stored = s.height < 0 ? y : rows - 1 - y;   // file row holding picture row y
        uint8_t* row = &b[pixelAt + rowBytes * size_t(stored)];
        for (int x = 0; x < s.width; ++x) {
            uint32_t v = s.pixels[size_t(y) * size_t(s.width) + size_t(x)];
            if (s.bits == 8) {
                row[x] = uint8_t(v);
            } else {
                uint8_t* p = row + size_t(x) * size_t(s.bits / 8);
                // True-colour pixels are also stored blue first. At 24 bits the next pixel follows
                // at once, at 32 bits after a fourth byte.
                p[0] = uint8_t(v);
                p[1] = uint8_t(v >> 8);
                p[2] = uint8_t(v >> 16);
                if (s.bits == 32) p[3] = 0xA5;   // alpha/unused: ignored
            }
        }
        // Padding bytes carry junk, which a reader must skip.
        for (size_t x = size_t(s.width) * size_t(s.bits) / 8; x < rowBytes; ++x) row[x] = 0xEE;
    }
    return b;
}

// Makes n different-looking values: entry i is i * mul + 0x102030, cut to `mask`. With a factor of
// 0x0B0D11 the first two are 0x102030 and 0x1B2D41. Red, green and blue differ in them, so a
// decoder that swaps channels is caught.
std::vector<uint32_t> Ramp(int n, uint32_t mul, uint32_t mask) {
    std::vector<uint32_t> v{};
    v.resize(size_t(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = (uint32_t(i) * mul + 0x102030) & mask;
    return v;
}

// A small 8-bit picture whose table has 16 colours, listed as 16 used.
BmpSpec Small8(int width, int height) {
    BmpSpec s;
    s.width = width;
    s.height = height;
    s.table = Ramp(16, 0x0B0D11, 0xFFFFFF);
    s.coloursUsed = 16;
    int rows = height < 0 ? -height : height;
    // Steps through the indices 0, 5, 10, 15, 4 and so on, all below 16. Neighbouring pixels
    // therefore differ, and a row read from the wrong place or backwards shows.
    for (int i = 0; i < width * rows; ++i) s.pixels.push_back(uint32_t(i * 5 % 16));
    return s;
}

BmpSpec SmallTrue(int width, int height, int bits) {
    BmpSpec s;
    s.width = width;
    s.height = height;
    s.bits = bits;
    // The mask keeps the top byte 0, because the decoder is expected to return the values in
    // exactly this form.
    s.pixels = Ramp(width * (height < 0 ? -height : height), 0x010305, 0xFFFFFF);
    return s;
}

// In the order red, green, blue, which is also the order in which `MakeBMP` stores them.
const std::vector<uint32_t> PlainMasks = {0x00FF0000, 0x0000FF00, 0x000000FF};

// Works on its own copy of the spec. A fourth mask, for alpha, needs a header long enough to
// contain it: behind a 40-byte header `MakeBMP` makes room for three, and a fourth would fall on
// the bytes that come next.
BmpSpec WithMasks(BmpSpec s, std::vector<uint32_t> masks, uint32_t infoSize = 40) {
    s.masks = std::move(masks);
    s.infoSize = infoSize;
    return s;
}

// What the decoder must give for a spec: colours looked up, top row first.
std::vector<uint32_t> Expected(const BmpSpec& s) {
    // True-colour specs already hold the final colours, so they are their own expected result.
    if (s.bits != 8) return s.pixels;
    std::vector<uint32_t> v;
    // An index beyond the table counts as black. With 16 colours the stray indices 16 and 255 must
    // both give 0.
    for (uint32_t i : s.pixels) v.push_back(i < s.table.size() ? s.table[i] : 0);
    return v;
}

TEST(BMPReader, GoodPicturesDecodeTopRowFirst) {
    BmpSpec full = Small8(4, 3);
    full.table = Ramp(256, 0x010101, 0xFFFFFF);
    full.coloursUsed = 0;   // 0 means all 256
    // Spreads the indices from 0..15 to 3..243, so that most of them need a table with more than
    // 16 colours.
    for (auto& p : full.pixels) p = p * 16 + 3;
    BmpSpec v5 = Small8(3, 2);
    v5.infoSize = 124;   // a newer, longer information header: the table follows it
    BmpSpec stray = Small8(2, 2);
    stray.pixels = {15, 16, 255, 0};   // indices past a 16-colour table show black
    struct { const char* what; BmpSpec spec; } cases[] = {
        {"8-bit bottom-up", Small8(4, 3)},
        {"8-bit top-down", Small8(4, -3)},
        {"8-bit 256 colours", full},
        {"8-bit width 1 (3 padding bytes)", Small8(1, 4)},
        {"8-bit width 5", Small8(5, -2)},
        {"8-bit after a 124-byte header", v5},
        {"8-bit index past the table", stray},
        {"24-bit bottom-up", SmallTrue(4, 3, 24)},
        {"24-bit top-down", SmallTrue(4, -3, 24)},
        {"24-bit width 1 (1 padding byte)", SmallTrue(1, 3, 24)},
        {"24-bit width 2 (2 padding bytes)", SmallTrue(2, 2, 24)},
        {"24-bit width 3 (3 padding bytes)", SmallTrue(3, -2, 24)},
        {"32-bit bottom-up", SmallTrue(3, 2, 32)},
        {"32-bit top-down", SmallTrue(3, -2, 32)},
        {"32-bit with 8-8-8 bit masks", WithMasks(SmallTrue(3, 2, 32), PlainMasks)},
        {"32-bit with 8-8-8 bit masks and alpha, 124-byte header",
         WithMasks(SmallTrue(3, -2, 32), {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 124)},
        {"1 x 1", SmallTrue(1, 1, 24)},
    };
    for (const auto& c : cases) {
        Bytes file = MakeBMP(c.spec);
        vplat::Picture pic;
        std::string why;
        ASSERT_TRUE(vplat::DecodeBMP(file.data(), file.size(), pic, why)) << c.what << ": " << why;
        EXPECT_EQ(pic.width, c.spec.width) << c.what;
        EXPECT_EQ(pic.height, std::abs(c.spec.height)) << c.what;
        // One comparison covers row order, channel order, padding and the unused fourth byte: a
        // wrong row, or any 0xEE, 0x5A or 0xA5 slipping in, makes the pixels differ.
        EXPECT_EQ(pic.pixels, Expected(c.spec)) << c.what;
    }
}

TEST(BMPReader, RowsAreTakenFromThePixelOffset) {
    // Writers may leave a gap between the table and the pixels.
    BmpSpec s = SmallTrue(2, 2, 24);
    Bytes file = MakeBMP(s);
    // Without a table the pixels of this 24-bit file start at 14 + 40 = 54. Six junk bytes put
    // there move them to 60, and the offset field is changed to match. A reader that works out the
    // start from the header sizes would take the junk for colours.
    file.insert(file.begin() + 54, 6, 0x77);
    Put32(file, PixelOffsetField, 60);
    vplat::Picture pic;
    std::string why;
    ASSERT_TRUE(vplat::DecodeBMP(file.data(), file.size(), pic, why)) << why;
    EXPECT_EQ(pic.pixels, s.pixels);
}

// As with the archive cases, `damage` changes a good file in place and `reason` need only be part
// of the message.
struct BmpLie {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* reason;
};

// The rows alter a 5 x 3 picture of 8 bits: table from 54 to 118, then three rows of 8 bytes, 142
// bytes in all. Four rows would need 32 bytes of pixels, a width of 9 needs 3 * 12 = 36 and 32
// bits per pixel 3 * 20 = 60, while 24 are there. A height of INT32_MIN needs its own case because
// its positive counterpart does not fit in 32 bits.
const BmpLie BmpLies[] = {
    {"no BM", [](Bytes& b) { b[1] = 'A'; }, "missing BM"},
    {"info header of 12 bytes", [](Bytes& b) { Put32(b, InfoHeaderAt, 12); }, "info header too small"},
    {"info header of 39 bytes", [](Bytes& b) { Put32(b, InfoHeaderAt, 39); }, "info header too small"},
    {"info header past the end", [](Bytes& b) { Put32(b, InfoHeaderAt, 0xFFFFFFF0u); }, "truncated info header"},
    {"planes 0", [](Bytes& b) { Put16(b, PlanesField, 0); }, "planes"},
    {"planes 2", [](Bytes& b) { Put16(b, PlanesField, 2); }, "planes"},
    {"width 0", [](Bytes& b) { Put32(b, WidthField, 0); }, "size"},
    {"width negative", [](Bytes& b) { Put32(b, WidthField, uint32_t(-4)); }, "size"},
    {"height 0", [](Bytes& b) { Put32(b, HeightField, 0); }, "size"},
    {"width 16385", [](Bytes& b) { Put32(b, WidthField, 16385); }, "too large"},
    {"height 16385", [](Bytes& b) { Put32(b, HeightField, 16385); }, "too large"},
    {"height -16385", [](Bytes& b) { Put32(b, HeightField, uint32_t(-16385)); }, "too large"},
    {"height INT32_MIN", [](Bytes& b) { Put32(b, HeightField, 0x80000000u); }, "too large"},
    {"1 bit per pixel", [](Bytes& b) { Put16(b, BitsField, 1); }, "fewer than 8 bits"},
    {"4 bits per pixel", [](Bytes& b) { Put16(b, BitsField, 4); }, "fewer than 8 bits"},
    {"0 bits per pixel", [](Bytes& b) { Put16(b, BitsField, 0); }, "fewer than 8 bits"},
    {"16 bits per pixel", [](Bytes& b) { Put16(b, BitsField, 16); }, "unsupported bit depth 16"},
    {"12 bits per pixel", [](Bytes& b) { Put16(b, BitsField, 12); }, "unsupported bit depth"},
    {"48 bits per pixel", [](Bytes& b) { Put16(b, BitsField, 48); }, "unsupported bit depth"},
    {"64 bits per pixel", [](Bytes& b) { Put16(b, BitsField, 64); }, "unsupported bit depth"},
    {"RLE8", [](Bytes& b) { Put32(b, CompressionField, 1); }, "compressed"},
    {"bit masks on an 8-bit picture", [](Bytes& b) { Put32(b, CompressionField, 3); },
     "bit masks are only read on 32-bit pictures, not 8-bit ones"},
    {"compression 4 (JPEG)", [](Bytes& b) { Put32(b, CompressionField, 4); }, "compressed"},
    {"257 colours", [](Bytes& b) { Put32(b, ColoursUsedField, 257); }, "too many colours"},
    {"0xFFFFFFFF colours", [](Bytes& b) { Put32(b, ColoursUsedField, 0xFFFFFFFFu); }, "too many colours"},
    // 16 colours are present; 0 claims 256, whose table would run past the end.
    {"table past the end", [](Bytes& b) { Put32(b, ColoursUsedField, 0); }, "colour table lies outside"},
    {"pixels past the end", [](Bytes& b) { Put32(b, PixelOffsetField, uint32_t(b.size() - 3)); }, "pixel data lies outside"},
    {"pixel offset 0xFFFFFFFF", [](Bytes& b) { Put32(b, PixelOffsetField, 0xFFFFFFFFu); }, "pixel data lies outside"},
    {"more rows than stored", [](Bytes& b) { Put32(b, HeightField, 4); }, "pixel data lies outside"},
    {"wider than stored", [](Bytes& b) { Put32(b, WidthField, 9); }, "pixel data lies outside"},
    // 16384 x 16384 at 32 bits is 1 GiB of rows: must be refused, not allocated.
    {"huge but legal size", [](Bytes& b) { Put32(b, WidthField, 16384); Put32(b, HeightField, uint32_t(-16384)); Put16(b, BitsField, 32); },
     "pixel data lies outside"},
    {"8-bit grows to 32-bit", [](Bytes& b) { Put16(b, BitsField, 32); }, "pixel data lies outside"},
};

TEST(BMPReader, LyingHeadersAreRefusedAndLeaveThePictureAlone) {
    for (const BmpLie& lie : BmpLies) {
        Bytes file = MakeBMP(Small8(5, 3));
        lie.damage(file);
        vplat::Picture pic;
        // Values no decoded picture here would have, so a decoder that fills in the picture before
        // it has finished checking is found out.
        pic.width = 7;
        pic.pixels = {1, 2, 3};
        std::string why;
        EXPECT_FALSE(vplat::DecodeBMP(file.data(), file.size(), pic, why)) << lie.what;
        EXPECT_NE(why.find(lie.reason), std::string::npos) << lie.what << ": got \"" << why << "\"";
        EXPECT_EQ(pic.width, 7) << lie.what;
        EXPECT_EQ(pic.pixels, (std::vector<uint32_t>{1, 2, 3})) << lie.what;
    }
}

TEST(BMPReader, BitMasksOtherThanThePlainOnesAreRefusedWithThem) {
    // `reason` is the whole message. The three masks appear in it as eight hex digits each, so a
    // user can report what the file contained.
    struct Case {
        std::vector<uint32_t> masks;
        const char* reason;
    } cases[] = {
        {{0xFF000000, 0x00FF0000, 0x0000FF00},
         "bit masks other than 8-8-8 are not supported (red 0xFF000000, green 0x00FF0000, blue 0x0000FF00)"},
        {{0x000000FF, 0x0000FF00, 0x00FF0000},
         "bit masks other than 8-8-8 are not supported (red 0x000000FF, green 0x0000FF00, blue 0x00FF0000)"},
        {{0x00FFC000, 0x00003F00, 0x000000FF},
         "bit masks other than 8-8-8 are not supported (red 0x00FFC000, green 0x00003F00, blue 0x000000FF)"},
        {{0, 0, 0}, "bit masks other than 8-8-8 are not supported (red 0x00000000, green 0x00000000, blue 0x00000000)"},
    };
    for (const Case& c : cases) {
        // The pixels are the same good ones in each case; the masks alone are the cause of the
        // refusal.
        const Bytes file = MakeBMP(WithMasks(SmallTrue(2, 2, 32), c.masks));
        vplat::Picture pic;
        std::string why;
        EXPECT_FALSE(vplat::DecodeBMP(file.data(), file.size(), pic, why));
        EXPECT_EQ(why, c.reason);
        EXPECT_TRUE(pic.pixels.empty());
    }
    // The 24-bit layout with masks is not a form writers use.
    const Bytes file = MakeBMP(WithMasks(SmallTrue(2, 2, 24), PlainMasks));
    vplat::Picture pic;
    std::string why;
    EXPECT_FALSE(vplat::DecodeBMP(file.data(), file.size(), pic, why));
    EXPECT_EQ(why, "bit masks are only read on 32-bit pictures, not 24-bit ones");
}

TEST(BMPReader, EveryTruncationIsRefused) {
    // One spec for each layout: a table with padded rows, 24 bits top-down, 32 bits, and 32 bits
    // with masks behind the header.
    for (const BmpSpec& spec : {Small8(3, 2), SmallTrue(3, -2, 24), SmallTrue(2, 2, 32),
                                WithMasks(SmallTrue(2, 2, 32), PlainMasks)}) {
        Bytes file = MakeBMP(spec);
        // Stops one byte before the full length. In the 8-bit file the last byte is mere padding,
        // and a file without it is still refused.
        for (size_t n = 0; n < file.size(); ++n) {
            vplat::Picture pic;
            std::string why;
            EXPECT_FALSE(vplat::DecodeBMP(file.data(), n, pic, why)) << spec.bits << "-bit, length " << n;
        }
    }
}

TEST(BMPPalette, ColoursBecomeRedGreenBlueWithTheNoCollapseFlag) {
    BmpSpec s = Small8(2, 2);
    Bytes file = MakeBMP(s);
    std::vector<vplat::PaletteEntry> pal;
    std::string why;
    ASSERT_TRUE(vplat::DecodeBMPPalette(file.data(), file.size(), pal, why)) << why;
    ASSERT_EQ(pal.size(), 16u);
    for (size_t i = 0; i < pal.size(); ++i) {
        // Bits 16 to 23 of a table value are red and the lowest eight are blue, so this would fail
        // if the file's blue-first order were passed on unchanged.
        EXPECT_EQ(pal[i].red, uint8_t(s.table[i] >> 16)) << i;
        EXPECT_EQ(pal[i].green, uint8_t(s.table[i] >> 8)) << i;
        EXPECT_EQ(pal[i].blue, uint8_t(s.table[i])) << i;
        // The reserved byte in the file is 0x5A, so the flag must be set by the reader and not
        // copied.
        EXPECT_EQ(pal[i].flags, 4) << i;
    }
    s.table = Ramp(256, 0x030507, 0xFFFFFF);
    s.coloursUsed = 0;   // 0 means 256
    file = MakeBMP(s);
    ASSERT_TRUE(vplat::DecodeBMPPalette(file.data(), file.size(), pal, why)) << why;
    // `pal` still held 16 entries from the first call; a size of 256 shows that they were replaced
    // and not added to.
    ASSERT_EQ(pal.size(), 256u);
    EXPECT_EQ(pal[255].red, uint8_t(s.table[255] >> 16));
}

TEST(BMPPalette, BadTablesAreRefusedAndLeaveTheTableAlone) {
    // In the last row the file is cut to 54 + 16 * 4 = 118 bytes while the count of 0 claims 256
    // colours, which would need 54 + 1024 = 1078.
    const struct { const char* what; std::function<void(Bytes&)> damage; const char* reason; } lies[] = {
        {"no BM", [](Bytes& b) { b[0] = 'P'; }, "missing BM"},
        {"info header of 12 bytes", [](Bytes& b) { Put32(b, InfoHeaderAt, 12); }, "info header too small"},
        {"info header past the end", [](Bytes& b) { Put32(b, InfoHeaderAt, 0x7FFFFFFF); }, "truncated info header"},
        {"257 colours", [](Bytes& b) { Put32(b, ColoursUsedField, 257); }, "too many colours"},
        {"256 colours claimed, 16 present", [](Bytes& b) { Put32(b, ColoursUsedField, 0); b.resize(54 + 16 * 4); },
         "colour table lies outside"},
    };
    for (const auto& lie : lies) {
        Bytes file = MakeBMP(Small8(2, 2));
        lie.damage(file);
        // One entry of known content, so that a refused table which cleared or extended the list
        // would change its size.
        std::vector<vplat::PaletteEntry> pal = {{1, 2, 3, 4}};
        std::string why;
        EXPECT_FALSE(vplat::DecodeBMPPalette(file.data(), file.size(), pal, why)) << lie.what;
        EXPECT_NE(why.find(lie.reason), std::string::npos) << lie.what << ": got \"" << why << "\"";
        EXPECT_EQ(pal.size(), 1u) << lie.what;
    }
    Bytes file = MakeBMP(Small8(2, 2));
    // The palette ends at 118, and the pixels behind it do not matter to this reader. Cuts from
    // there on leave the table whole, so the loop covers just the lengths 0 to 117.
    const size_t tableEnd = 54 + 16 * 4;
    for (size_t n = 0; n < tableEnd; ++n) {
        std::vector<vplat::PaletteEntry> pal;
        std::string why;
        EXPECT_FALSE(vplat::DecodeBMPPalette(file.data(), n, pal, why)) << "length " << n;
    }
}

// ---------------------------------------------------------------- fuzz finds

// Inputs the fuzzers once crashed on stay here as cases: each must be read
// (or refused) without a fault under the sanitizers.
TEST(FuzzRegressions, SavedInputsAreHandled) {
    fs::path dir = fs::path(VANTOREL_SOURCE_DIR) / "tests" / "fuzz" / "regressions";
    // Without the folder there is nothing to replay, and the test passes.
    if (!fs::exists(dir)) return;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        Bytes b = ReadFile(e.path());
        // New results for each file, so that nothing one input leaves behind can influence the
        // next.
        std::vector<vplat::QDEntry> entries;
        vplat::Picture pic;
        std::vector<vplat::PaletteEntry> pal;
        std::string why;
        // Each input goes to all three readers, whichever it was once meant for. The results are
        // ignored on purpose: accepting and refusing are both fine, and only a crash or a
        // sanitizer report fails the test.
        vplat::ParseQDArchive(b, entries, why);
        vplat::DecodeBMP(b.data(), b.size(), pic, why);
        vplat::DecodeBMPPalette(b.data(), b.size(), pal, why);
    }
}

}  // namespace
