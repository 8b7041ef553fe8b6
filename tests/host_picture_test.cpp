// The picture's place for each scaling mode, the window's opening scale,
// the rows sent to the driver, the paused picture, and where screenshots go
// and how they are named.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "picture/ChangedRows.h"
#include "picture/PauseSign.h"
#include "picture/PictureLayout.h"
#include "picture/PngFile.h"
#include "shots/Screenshot.h"
#include "os/UserDirs.h"
#include "scoped_env.h"

namespace {

using vplat::Scaling;

// Each row gives an output size and a mode with the place LayOutPicture must return for the 640 x
// 480 picture. The tighter side sets the scale and the rest is split into equal bars, fractions
// dropped: in 1800 x 1000 the height gives 1000/480, so the width is 1333 and x is 467/2, or 233.
TEST(PictureLayout, EachModeKeepsTheShapeCentredBetweenBars) {
    struct Case {
        const char* what;
        int outW, outH;
        Scaling mode;
        int x, y, w, h;
        // False where the picture is a whole multiple of its size or the mode is Nearest. Integer
        // expects true as well once even 1x does not fit, as at 320 x 240, where the picture has
        // to shrink.
        bool linear;
        // The whole factor the picture is enlarged by first, 0 for no such step. It is set only
        // for Sharp at uneven scales above 1x: 1.6x and 2.25x both expect 2, and 4.5x expects 4.
        int prescale;
    };
    const Case cases[] = {
        {"exact 2x, sharp", 1280, 960, Scaling::Sharp, 0, 0, 1280, 960, false, 0},
        {"exact 1x, sharp", 640, 480, Scaling::Sharp, 0, 0, 640, 480, false, 0},
        {"wide, sharp", 1800, 1000, Scaling::Sharp, 233, 0, 1333, 1000, true, 2},
        {"tall, sharp", 1000, 1800, Scaling::Sharp, 0, 525, 1000, 750, true, 2},
        {"1366 x 768 full screen (1.6x), sharp: 2x, then down", 1366, 768, Scaling::Sharp, 171, 0, 1024, 768, true, 2},
        {"1.6x, smooth", 1366, 768, Scaling::Smooth, 171, 0, 1024, 768, true, 0},
        {"full HD, sharp", 1920, 1080, Scaling::Sharp, 240, 0, 1440, 1080, true, 2},
        {"4K, sharp", 3840, 2160, Scaling::Sharp, 480, 0, 2880, 2160, true, 4},
        {"small, sharp", 320, 240, Scaling::Sharp, 0, 0, 320, 240, true, 0},
        {"full HD, integer", 1920, 1080, Scaling::Integer, 320, 60, 1280, 960, false, 0},
        {"wide, integer", 1800, 1000, Scaling::Integer, 260, 20, 1280, 960, false, 0},
        {"small, integer", 320, 240, Scaling::Integer, 0, 0, 320, 240, true, 0},
        {"full HD, nearest", 1920, 1080, Scaling::Nearest, 240, 0, 1440, 1080, false, 0},
        {"full HD, smooth", 1920, 1080, Scaling::Smooth, 240, 0, 1440, 1080, true, 0},
        {"odd sizes, nearest", 1001, 751, Scaling::Nearest, 0, 0, 1001, 750, false, 0},
    };
    for (const Case& c : cases) {
        // The last row checks the rounding: 1001 columns would need 750.75 rows, so the height is
        // 750, and the one row left over is too little to move y from 0.
        const vplat::PictureLayout r = vplat::LayOutPicture(c.outW, c.outH, c.mode);
        EXPECT_EQ(r.x, c.x) << c.what;
        EXPECT_EQ(r.y, c.y) << c.what;
        EXPECT_EQ(r.w, c.w) << c.what;
        EXPECT_EQ(r.h, c.h) << c.what;
        EXPECT_EQ(r.linear, c.linear) << c.what;
        EXPECT_EQ(r.prescale, c.prescale) << c.what;
    }
}

// The scale is the largest s for which 640 * s + frameW and 480 * s + frameH both stay within the
// usable area, a tie counting as a fit, and it never falls below 1. For 3840 x 2160 with a 2 x 25
// frame, 4x needs 2562 x 1945 and fits, while 5x needs 2425 rows.
TEST(PictureLayout, TheWindowOpensAtTheLargestMultipleThatFitsWithItsFrame) {
    struct Case {
        // The frame sizes are totals for both sides together, added once to the picture's size:
        // 1280 + 2 gives the 1282 columns of the first row.
        int usableW, usableH, frameW, frameH, scale;
    };
    const Case cases[] = {
        {1920, 1080, 2, 25, 2},   // 1282 x 985 fits
        {1920, 1050, 2, 25, 2},   // a panel takes 30 rows
        {1920, 980, 2, 25, 1},    // 985 rows do not fit
        {1280, 960, 0, 0, 2},     // exactly, without a frame
        {1280, 960, 0, 1, 1},
        {1024, 768, 2, 25, 1},
        {3840, 2160, 2, 25, 4},
        {600, 400, 0, 0, 1},      // too small for even 1x: still 1x
    };
    for (const Case& c : cases)
        EXPECT_EQ(vplat::LargestWindowScale(c.usableW, c.usableH, c.frameW, c.frameH), c.scale)
            << c.usableW << "x" << c.usableH;
}

// TakeChangedRows compares the new picture with the copy of what was last shown, returns the
// changed rows as bands and brings the copy up to date in the same call. A caller that drops the
// returned bands loses those rows, since the next call finds them equal.
TEST(ChangedRows, OnlyTheChangedRowsAreSentInFewBandsAndTheCopyIsKeptUpToDate) {
    struct Case {
        const char* what;
        std::vector<int> rows;  // rows that change
        // Bands are half open: row 7 alone is {7, 8}, and the last row of the picture ends at 480.
        std::vector<vplat::RowBand> bands;
    };
    // Near rows are joined before the bands are counted, so ten changed rows in the
    // every-other-row case still make just two bands. Four separate stretches are kept apart, but
    // five fall back to one band from the first changed row to the end of the last, here 10 to
    // 171.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one row", {7}, {{7, 8}}},
        {"first and last rows", {0, 479}, {{0, 1}, {479, 480}}},
        {"a gap too short to split on", {100, 104, 107}, {{100, 108}}},
        {"the title's cursor and credit line", {296, 319, 436, 475}, {{296, 297}, {319, 320}, {436, 437}, {475, 476}}},
        {"more stretches than bands", {10, 50, 90, 130, 170}, {{10, 171}}},
        {"every other row", {0, 2, 4, 6, 8, 10, 12, 14, 16, 300}, {{0, 17}, {300, 301}}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> shown(640 * 480, 0x00102030), picture = shown;
        // The changed pixel sits in another column for each row, 639 for row 0 and 160 for row
        // 479, so a comparison that skips part of a row is caught.
        for (int row : c.rows) picture[size_t(row) * 640 + 639 - row % 640] = 0x00FFFFFF;
        vplat::RowBand bands[vplat::MaxRowBands];
        // Empty stamps with a shown number of 0 rule out no row, so here the changes must be found
        // from the pixels alone.
        const int count = vplat::TakeChangedRows(picture.data(), shown.data(), 640, 480, {}, 0, bands);
        // A wrong count has to stop the test here, because the loop below uses it as an index into
        // the expected bands.
        ASSERT_EQ(count, int(c.bands.size())) << c.what;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(bands[i].first, c.bands[i].first) << c.what;
            EXPECT_EQ(bands[i].end, c.bands[i].end) << c.what;
        }
        EXPECT_TRUE(shown == picture) << c.what;
    }
}

// Rows stamped at or before the picture the copy holds are taken as equal
// even where they differ; the first row stamped after it is looked at.
TEST(ChangedRows, OnlyRowsStampedAfterTheShownPictureAreCompared) {
    std::vector<uint32_t> shown(640 * 480, 0), picture(640 * 480, 0);
    // Stamp 3 is older than the shown picture 4, so all rows but the three restamped below may be
    // skipped without a look at their pixels.
    std::vector<uint64_t> stamps(480, 3);
    for (int row : {10, 200, 300}) picture[size_t(row) * 640 + 5] = 0x00FFFFFF;
    stamps[10] = 5;   // drawn on after the shown picture 4
    stamps[200] = 4;  // drawn on in the shown picture itself
    stamps[300] = 6;
    vplat::RowBand bands[vplat::MaxRowBands];
    const int count = vplat::TakeChangedRows(picture.data(), shown.data(), 640, 480,
                                             vplat::RowStamps{stamps.data(), 6}, 4, bands);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(bands[0].first, 10);
    EXPECT_EQ(bands[1].first, 300);
    // Row 200 differs but carries the shown picture's own number, so it is neither reported nor
    // copied. Whoever draws on a row must therefore stamp it with a later number, or the change
    // stays off the screen.
    EXPECT_EQ(shown[200 * 640 + 5], 0u);
    EXPECT_EQ(shown[300 * 640 + 5], 0x00FFFFFFu);
}

TEST(PauseSign, DimsThePictureAndDrawsTheSignInTheMiddleOnly) {
    std::vector<uint32_t> picture(640 * 480, 0x00C08040), out(640 * 480, 0);
    vplat::DrawPausedPicture(picture.data(), out.data(), 640, 480);
    EXPECT_EQ(picture[0], 0x00C08040u);  // the game's picture is untouched
    // Each channel is scaled by itself: C0 is 192 and becomes 72 or 48 hex, 80 becomes 30 and 40
    // becomes 18.
    EXPECT_EQ(out[0], 0x00483018u);      // 3/8 of each channel
    EXPECT_EQ(out[479 * 640 + 639], 0x00483018u);
    int bright = 0;
    // Pure white cannot come from the dimmed background, so each white pixel belongs to the sign,
    // which must stay in the 320 x 120 box around the centre.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (out[y * 640 + x] == 0x00FFFFFF) {
                ++bright;
                EXPECT_TRUE(x >= 160 && x < 480 && y >= 180 && y < 300) << x << "," << y;
            }
    EXPECT_GT(bright, 2000);  // the letters of PAUSED
}


// Gives each test an empty home folder of its own under /tmp and removes it afterwards, so no test
// sees files left by another.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vantorel-shots.XXXXXX";
        home_ = mkdtemp(pattern);
    }
    void TearDown() override { std::system(("rm -rf '" + home_ + "'").c_str()); }
    std::string home_;
};

TEST_F(ScreenshotTest, FoldersFollowTheDesktopsPicturesFolderThenTheFallbacks) {
    // With these variables cleared, the desktop settings of the machine running the test cannot
    // change the expected folders.
    ScopedEnv home("HOME", home_.c_str()), config("XDG_CONFIG_HOME", nullptr), data("XDG_DATA_HOME", nullptr),
        pictures("XDG_PICTURES_DIR", nullptr);
    const std::vector<std::string> fallbacks = {home_ + "/Pictures/vantorel",
                                                home_ + "/.local/share/vantorel"};
    // Nothing exists in the new home yet, so the list holds candidates in order of preference,
    // whether or not they are there.
    EXPECT_EQ(vhost::ScreenshotFolders(), fallbacks);

    // An ofstream does not create folders, so without this the settings file would silently not be
    // written.
    mkdir((home_ + "/.config").c_str(), 0755);
    std::ofstream(home_ + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    std::vector<std::string> want = {home_ + "/Bilder/vantorel"};
    want.insert(want.end(), fallbacks.begin(), fallbacks.end());
    EXPECT_EQ(vhost::ScreenshotFolders(), want);

    // The folder set to the home itself means "not used".
    std::ofstream(home_ + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
    // UserDirFromText does return the home for a bare $HOME, as its own table shows, so leaving
    // the home out is a rule of the folder list.
    EXPECT_EQ(vhost::ScreenshotFolders(), fallbacks);
    // Saved on Windows: the quotes and the line end do not end up in the path.
    std::ofstream(home_ + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\r\n";
    EXPECT_EQ(vhost::ScreenshotFolders().front(), home_ + "/Pictures/vantorel");
    // A relative folder is no folder: the fallbacks.
    std::ofstream(home_ + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"Bilder\"\n";
    EXPECT_EQ(vhost::ScreenshotFolders(), fallbacks);
    {
        // The variable is held to the same rule as the file: a relative path is ignored.
        ScopedEnv relative("XDG_PICTURES_DIR", "Bilder");
        EXPECT_EQ(vhost::ScreenshotFolders(), fallbacks);
    }

    // The file still holds the relative entry, so this folder can only come from the variable.
    ScopedEnv set("XDG_PICTURES_DIR", "/srv/pics");
    EXPECT_EQ(vhost::ScreenshotFolders().front(), "/srv/pics/vantorel");
}

// user-dirs.dirs as its format has it, and as editors and other systems
// leave it: the folder is an absolute path or one under $HOME/, in quotes.
TEST(UserDirs, ThePicturesFolderIsReadAsTheFormatAllows) {
    const std::string home = "/home/ann";
    struct Case {
        const char* what;
        const char* text;
        const char* folder;  // "" when none
    };
    // A later line replaces an earlier one only if it is itself valid. The name must match as a
    // whole, so XDG_PICTURES_DIRS does not count, and $HOME must be followed by a slash or the
    // closing quote.
    const Case cases[] = {
        {"as written by the desktop", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"Windows line ends", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\r\nXDG_MUSIC_DIR=\"$HOME/Music\"\r\n",
         "/home/ann/Pictures"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        {"blanks around the equals sign, no final line end", "  XDG_PICTURES_DIR = \"$HOME/P Q\"  ",
         "/home/ann/P Q"},
        {"an escaped quote", "XDG_PICTURES_DIR=\"$HOME/a\\\"b\"\n", "/home/ann/a\"b"},
        {"the home itself", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
        {"the last line wins", "XDG_PICTURES_DIR=\"$HOME/one\"\nXDG_PICTURES_DIR=\"$HOME/two\"\n",
         "/home/ann/two"},
        {"relative: ignored", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"relative after a good line: the good one stays",
         "XDG_PICTURES_DIR=\"$HOME/good\"\nXDG_PICTURES_DIR=\"bad\"\n", "/home/ann/good"},
        {"$HOME glued to a name", "XDG_PICTURES_DIR=\"$HOMEPictures\"\n", ""},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"a comment", "# XDG_PICTURES_DIR=\"$HOME/old\"\n", ""},
        {"another folder only", "XDG_PICTURES_DIRS=\"$HOME/x\"\nXDG_VIDEOS_DIR=\"$HOME/v\"\n", ""},
        {"empty file", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vplat::UserDirFromText(c.text, "XDG_PICTURES_DIR", home), c.folder) << c.what;
    EXPECT_EQ(vplat::UserDirFromText("XDG_PICTURES_DIR=\"$HOME/P\"", "XDG_PICTURES_DIR", ""), "")
        << "no home known";
}

TEST_F(ScreenshotTest, NamesByDateAndTimeAndNeverReplacesAnOlderPicture) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 18, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
    // Lets mktime work out daylight saving itself, so the hour in the name stays 9 in any time
    // zone.
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    EXPECT_EQ(vhost::ScreenshotName(when, 1), "vantorel-2026-12-18_09-05-07.png");
    // The first try carries no number; later ones have theirs added before the extension.
    EXPECT_EQ(vhost::ScreenshotName(when, 3), "vantorel-2026-12-18_09-05-07-3.png");

    ScopedEnv home("HOME", home_.c_str()), config("XDG_CONFIG_HOME", nullptr), pictures("XDG_PICTURES_DIR", nullptr);
    std::vector<uint32_t> picture(640 * 480);
    // Spreads the values over all three colour channels, so swapped channels or shifted rows show
    // up when the file is read back.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    const std::string first = vhost::SaveScreenshot(picture.data(), 640, 480);
    // Usually falls in the same second as the first save, so the plain name is already taken.
    const std::string second = vhost::SaveScreenshot(picture.data(), 640, 480);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(home_ + "/Pictures/vantorel/vantorel-", 0), 0u) << first;
    // The file holds exactly the picture.
    std::ifstream in(second, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<uint32_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(vplat::DecodePng(bytes.data(), bytes.size(), back, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    // The decoder fills the top byte with FF for opaque, while the saved pixels have 0 there.
    for (size_t i = 0; i < picture.size(); ++i) ASSERT_EQ(back[i], 0xFF000000u | picture[i]) << i;
}

TEST_F(ScreenshotTest, AFolderThatCannotBeMadeFallsBackToTheNext) {
    // Pictures is a file here, so its vantorel folder cannot be made.
    std::ofstream(home_ + "/Pictures") << "not a folder";
    ScopedEnv home("HOME", home_.c_str()), config("XDG_CONFIG_HOME", nullptr), data("XDG_DATA_HOME", nullptr),
        pictures("XDG_PICTURES_DIR", nullptr);
    std::vector<uint32_t> picture(64 * 48, 0x123456);
    const std::string path = vhost::SaveScreenshot(picture.data(), 64, 48);
    // The new home has no .local folder either, so saving must create the whole chain of folders.
    EXPECT_EQ(path.rfind(home_ + "/.local/share/vantorel/vantorel-", 0), 0u) << path;
}

}  // namespace
