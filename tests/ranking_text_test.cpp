// The ranking file's text form: parsing the 90 lines and writing them back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

// Defined in src/template_ranking.cpp.
#include "template_ranking.h"

namespace {

// 90 lines "1".."90" with line `at` (1-based) replaced by `value`.
std::string NinetyLines(int at = 0, const std::string& value = "", const char* eol = "\r\n") {
    // With the default `at` of 0 no line matches, so the text is plain 1 to 90.
    std::string text;
    for (int line = 1; line <= 90; ++line)
        text += (line == at ? value : std::to_string(line)) + eol;
    return text;
}

struct ParseCase {
    const char* line;
    bool valid;
    int32_t value;
};

TEST(RankingText, ReadsEachLineAtSixtyFourBitsAndKeepsTheLowThirtyTwo) {
    // 4294967297 is 2^32 + 1 and keeps 1; the largest 64-bit value has its low bits all set and
    // gives -1. One step past either 64-bit end is refused. Leading spaces and a single sign are
    // accepted, but a tab, a trailing space or anything else after the digits is not.
    const ParseCase cases[] = {
        {"4294967297", true, 1},
        {"0", true, 0},
        {"-7", true, -7},
        {"+12", true, 12},
        {"   345", true, 345},
        {"  -0042", true, -42},
        {"2147483648", true, INT32_MIN},
        {"9223372036854775807", true, -1},
        {"-9223372036854775808", true, 0},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"1 ", false, 0},
        {"\t1", false, 0},
        {"12x", false, 0},
        {"1.5", false, 0},
        {"$10", false, 0},
        {"- 1", false, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string("line 17 = \"") + c.line + "\"");
        const std::string text = NinetyLines(17, c.line);
        int32_t table[90] = {};
        // Starts out true, so the check for false below proves that the parser itself clears it.
        bool missing = true;
        const int bad = ParseRankingText(text.data(), text.size(), table, &missing);
        if (c.valid) {
            ASSERT_EQ(bad, 0);
            EXPECT_EQ(table[16], c.value);
            EXPECT_EQ(table[15], 16);
            EXPECT_EQ(table[89], 90);
        } else {
            EXPECT_EQ(bad, 17);
            EXPECT_FALSE(missing);
            EXPECT_EQ(table[0], 0) << "a failed parse leaves the table alone";
        }
    }
}

TEST(RankingText, LineEndsAndMissingLines) {
    int32_t table[90];
    bool missing = false;

    const std::string lf = NinetyLines(0, "", "\n");
    EXPECT_EQ(ParseRankingText(lf.data(), lf.size(), table, &missing), 0) << "LF alone ends a line";

    std::string unterminated = NinetyLines();
    unterminated.resize(unterminated.size() - 2);
    ASSERT_EQ(ParseRankingText(unterminated.data(), unterminated.size(), table, &missing), 0);
    EXPECT_EQ(table[89], 90);

    const std::string extra = NinetyLines() + "junk\r\nmore junk";
    EXPECT_EQ(ParseRankingText(extra.data(), extra.size(), table, &missing), 0)
        << "lines after the 90th are ignored";

    std::string short89 = NinetyLines();
    short89.resize(short89.rfind("90\r\n"));
    EXPECT_EQ(ParseRankingText(short89.data(), short89.size(), table, &missing), 90);
    EXPECT_TRUE(missing);

    // Empty text has no first line at all, so it counts as missing, unlike the blank first line
    // below.
    EXPECT_EQ(ParseRankingText("", 0, table, &missing), 1);
    EXPECT_TRUE(missing);

    std::string blank = NinetyLines();
    blank.insert(0, "\r\n");  // an empty first line is not an integer
    EXPECT_EQ(ParseRankingText(blank.data(), blank.size(), table, &missing), 1);
    EXPECT_FALSE(missing);

    // The explicit length of 2 keeps the NUL in the string; the parser must take it as a bad
    // character, not as the end of the text.
    const std::string nul = NinetyLines(5, std::string("5\0", 2));
    EXPECT_EQ(ParseRankingText(nul.data(), nul.size(), table, &missing), 5);
}

TEST(RankingText, WritesNinetyDecimalLinesWithCrLfAndReadsThemBack) {
    int32_t table[90];
    // Gives values from -2115 to 2068, so both signs make the round trip; the extremes and zero
    // then replace the first three.
    for (int i = 0; i < 90; ++i) table[i] = (i - 45) * 47;
    table[0] = INT32_MIN;
    table[1] = INT32_MAX;
    table[2] = 0;

    // The longest line is 13 bytes: the 11 characters of -2147483648 plus CR LF.
    char text[90 * 13];
    const size_t length = FormatRankingText(table, text, sizeof text);
    ASSERT_GT(length, 0u);
    const std::string written(text, length);
    // 28 is the length of the first three lines: 13 + 12 + 3.
    EXPECT_EQ(written.substr(0, 28), "-2147483648\r\n2147483647\r\n0\r\n");
    EXPECT_EQ(written.find('\n'), written.find("\r\n") + 1);
    EXPECT_EQ(written.find(" "), std::string::npos);

    int32_t back[90];
    bool missing = false;
    ASSERT_EQ(ParseRankingText(text, length, back, &missing), 0);
    EXPECT_EQ(0, std::memcmp(table, back, sizeof table));

    // Ninety lines need at least 3 bytes each, 270 in all, so 100 can't hold any table.
    char small[100];
    EXPECT_EQ(FormatRankingText(table, small, sizeof small), 0u) << "too small a buffer is refused";
}

}  // namespace
