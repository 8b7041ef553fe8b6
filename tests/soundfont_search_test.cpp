// The soundfont search: the player's choice wins when it can be used, and a
// choice that cannot be used is said once and the standard places follow.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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

TEST(SoundFontSearch, ChoiceFirstThenStandardPlaces) {
    const auto list = vplat::SoundFontCandidates("/my/font.sf2");
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[0], "/my/font.sf2");
    EXPECT_EQ(list[1], "/usr/share/sounds/sf2/TimGM6mb.sf2");
    EXPECT_EQ(vplat::SoundFontCandidates("").front(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
}

TEST(SoundFontSearch, UsableChoiceIsTaken) {
    TempDir dir;
    const std::string font = dir.path + "/mine.sf2";
    std::FILE* f = std::fopen(font.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("RIFF", f);
    std::fclose(f);
    std::string why;
    EXPECT_EQ(vplat::FindSoundFont(font, why), font);
    EXPECT_EQ(why, "");
}

TEST(SoundFontSearch, UnusableChoiceIsToldAndSkipped) {
    TempDir dir;
    const struct {
        std::string chosen, reason;
    } cases[] = {
        {dir.path + "/missing.sf2", "No such file or directory"},
        {dir.path, "not a regular file"},
    };
    for (const auto& c : cases) {
        std::string why;
        const std::string found = vplat::FindSoundFont(c.chosen, why);
        EXPECT_NE(found, c.chosen);
        EXPECT_NE(why.find(c.chosen), std::string::npos) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace
