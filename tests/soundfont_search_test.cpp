// The soundfont search: the player's choice wins when it can be used, and
// every font that cannot be used (missing, not a file, not a SoundFont,
// cut short, without presets, too large) is told in one line and the next
// one is tried.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/SoundFonts.h"

namespace {

struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/vantorel-sf.XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

std::string Le32(uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}
std::string Chunk(const std::string& id, const std::string& body) { return id + Le32(uint32_t(body.size())) + body; }
std::string List(const std::string& type, const std::string& body) { return Chunk("LIST", type + body); }

// The smallest whole SoundFont 2 file: an info list, one sample list, and
// the nine preset tables with one record and the terminal one each.
std::string SmallFont(const std::string& presetBody = std::string(76, '\0')) {
    std::string pdta = Chunk("phdr", presetBody);
    for (const auto& [id, bytes] : std::vector<std::pair<std::string, size_t>>{
             {"pbag", 8}, {"pmod", 10}, {"pgen", 8}, {"inst", 44}, {"ibag", 8}, {"imod", 10}, {"igen", 8},
             {"shdr", 92}})
        pdta += Chunk(id, std::string(bytes, '\0'));
    const std::string body = "sfbk" + List("INFO", Chunk("ifil", Le32(0x00010002))) +
                             List("sdta", Chunk("smpl", std::string(64, '\0'))) + List("pdta", pdta);
    return Chunk("RIFF", body);
}

std::string Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(SoundFontSearch, ChoiceFirstThenStandardPlaces) {
    const auto list = vplat::SoundFontCandidates("/my/font.sf2");
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[0], "/my/font.sf2");
    EXPECT_EQ(list[1], "/usr/share/sounds/sf2/TimGM6mb.sf2");
    EXPECT_EQ(vplat::SoundFontCandidates("").front(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
}

TEST(SoundFontSearch, AWholeFontIsTaken) {
    TempDir dir;
    const std::string font = Write(dir.path + "/mine.sf2", SmallFont());
    std::vector<std::string> complaints;
    EXPECT_EQ(vplat::FindSoundFont(font, complaints), font);
    EXPECT_TRUE(complaints.empty());
    // The font the machine has passes as well (when it is there).
    const std::string system = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    struct stat st;
    if (stat(system.c_str(), &st) == 0) {
        EXPECT_EQ(vplat::FindSoundFont(system, complaints), system);
        EXPECT_TRUE(complaints.empty()) << complaints.front();
    }
}

TEST(SoundFontSearch, AFontThatCannotBeUsedIsToldAndTheNextTried) {
    TempDir dir;
    const std::string whole = SmallFont();
    const std::string noPresets = SmallFont(std::string(38, '\0'));  // the terminal record only
    const std::string huge = dir.path + "/huge.sf2";
    ASSERT_EQ(truncate(Write(huge, whole).c_str(), (int64_t(1) << 30) + 1), 0);  // sparse
    const struct {
        const char* what;
        std::string chosen, reason;
    } cases[] = {
        {"missing", dir.path + "/missing.sf2", "No such file or directory"},
        {"a folder", dir.path, "not a regular file"},
        {"junk", Write(dir.path + "/junk.sf2", std::string(4096, 'x')), "not a SoundFont"},
        {"only the magic", Write(dir.path + "/riff.sf2", "RIFF"), "not a SoundFont"},
        {"cut short", Write(dir.path + "/cut.sf2", whole.substr(0, whole.size() - 100)), "cut short ("},
        {"no presets", Write(dir.path + "/empty.sf2", noPresets), "it holds no preset"},
        {"no preset tables", Write(dir.path + "/nopdta.sf2", Chunk("RIFF", "sfbk" + List("sdta", ""))),
         "it has no preset tables"},
        {"huge", huge, "larger than 1 GiB"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> complaints;
        const std::string found = vplat::FindSoundFont(c.chosen, complaints);
        EXPECT_NE(found, c.chosen) << c.what;
        ASSERT_FALSE(complaints.empty()) << c.what;
        EXPECT_EQ(complaints.front().rfind("soundfont " + c.chosen + " cannot be used (", 0), 0u)
            << c.what << ": " << complaints.front();
        EXPECT_NE(complaints.front().find(c.reason), std::string::npos) << c.what << ": " << complaints.front();
        EXPECT_NE(complaints.front().find("; trying the next"), std::string::npos) << c.what;
        for (const std::string& line : complaints) EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
    }
}

}  // namespace
