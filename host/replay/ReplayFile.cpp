// The replay file's header lines written and read.  See ReplayFile.h.
#include "ReplayFile.h"

#include <cctype>
#include <cinttypes>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Printable.h"

#ifndef VANTOREL_VERSION
// Turns a ReplayHeader into lines that start with "# ", and turns such lines back into a
// ReplayHeader. The writer appends the format line first, because the reader judges the first line
// of the text before it looks at anything else. The reader cuts the text into lines without
// copying it and gives those that start with "# " to a Tokens cursor, whose first word decides how
// the rest is parsed. The first bad line ends the reading with a reason. A new field needs the
// same words in the same order on both sides.
#define VANTOREL_VERSION "unknown"
#endif

namespace replay {

namespace {

constexpr const char* Magic = "# vantorel replay ";

// The attribute lets the compiler check the arguments from the third on against the format string,
// the second parameter.
void Line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(std::string& out, const char* format, ...) {
    // vsnprintf keeps at most 255 characters and drops the rest, so a line that can grow longer
    // must not go through here. WriteHeader appends the 90 ranking numbers directly for that
    // reason.
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    out += buf;
    out += '\n';
}

// The header's reader: line by line over the text itself (no copy of it),
// every number read strictly and within what the recorder writes, so that
// nothing is sized from a number a file claims.
class Tokens {
public:
    // The cursor holds a view, so the text behind `line` must outlive it and the words it hands
    // out.
    explicit Tokens(std::string_view line) : rest_(line) {}
    bool Word(std::string_view& out) {
        // Runs of spaces count as one separator. With nothing but spaces left the call fails and
        // `out` keeps its old value.
        const size_t b = rest_.find_first_not_of(' ');
        if (b == std::string_view::npos) return false;
        rest_.remove_prefix(b);
        const size_t e = rest_.find(' ');
        out = rest_.substr(0, e);
        rest_.remove_prefix(e == std::string_view::npos ? rest_.size() : e);
        return true;
    }
    bool Expect(const char* word) {
        std::string_view w;
        return Word(w) && w == word;
    }
    // A decimal number in [lo, hi], without sign or leading zeros.
    template <typename T>
    bool Number(T& out, int64_t lo, int64_t hi) {
        std::string_view w;
        if (!Word(w)) return false;
        // A minus is taken off only where the range reaches below zero; elsewhere it stays in the
        // word and fails the digit test.
        const bool negative = !w.empty() && w[0] == '-' && lo < 0;
        if (negative) w.remove_prefix(1);
        // Nineteen digits are at most 9999999999999999999, which still fits in 64 unsigned bits,
        // so the loop cannot wrap. Values above INT64_MAX are refused after it.
        if (w.empty() || w.size() > 19 || (w.size() > 1 && w[0] == '0')) return false;
        uint64_t v = 0;
        for (char c : w) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + static_cast<uint64_t>(c - '0');
        }
        if (v > static_cast<uint64_t>(INT64_MAX)) return false;
        const int64_t signedValue = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
        if (signedValue < lo || signedValue > hi) return false;
        // The cast loses nothing as long as the caller's bounds fit T; the range was tested on the
        // 64-bit value.
        out = static_cast<T>(signedValue);
        return true;
    }
    bool Hex(uint64_t& out) {
        std::string_view w;
        // The writer pads hashes to 16 lowercase digits, and 16 digits of 4 bits fill the 64 bits
        // exactly. On a bad digit `out` is left partly built.
        if (!Word(w) || w.size() != 16) return false;
        out = 0;
        for (char c : w) {
            int v;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else return false;
            out = out * 16 + static_cast<uint64_t>(v);
        }
        return true;
    }
    bool AtEnd() const { return rest_.find_first_not_of(' ') == std::string_view::npos; }
    // Looks ahead without consuming, for a value that contains spaces itself. Leading spaces are
    // dropped, trailing ones kept.
    std::string_view Rest() const {
        const size_t b = rest_.find_first_not_of(' ');
        return b == std::string_view::npos ? std::string_view{} : rest_.substr(b);
    }

private:
    std::string_view rest_;
};

bool ReadCheckpoint(Tokens& in, Checkpoint& c) {
    // A stored hash may name any frame: one the run never reaches is a
    // claim --verify refuses, not a reason to size anything.
    return in.Number(c.frame, 0, INT64_MAX) && in.Hex(c.hash) && in.AtEnd();
}

bool ReadGame(Tokens& in, int64_t expectedNumber, GameEntry& g) {
    int64_t number = 0;
    int over = 0;
    // The order of the chain matters: `first` has been read by the time it serves as the lower
    // bound for `last`. Passing expectedNumber as both bounds accepts that one number alone. The
    // comma at the end yields true even when the game was not over and the assignment itself is
    // false.
    return in.Number(number, expectedNumber, expectedNumber) && in.Expect("first") &&
           in.Number(g.first, 0, MaxFrames) && in.Expect("last") && in.Number(g.last, g.first, MaxFrames) &&
           in.Expect("stage") && in.Number(g.stage, 1, 3) && in.Expect("weapon") &&
           in.Number(g.weapon, 0, 2) && in.Expect("score") && in.Number(g.score, MinScore, MaxScore) &&
           in.Expect("place") && in.Number(g.place, 0, 10) && in.Expect("over") &&
           in.Number(over, 0, 1) && in.AtEnd() && ((g.over = over != 0), true);
}

// "YYYY-MM-DD HH:MM:SS UTC", as the recorder writes it.
bool IsStartTime(std::string_view s) {
    // A 'd' stands for a digit and any other character for itself. Only the form is tested, not
    // whether the date exists.
    static constexpr std::string_view Shape = "dddd-dd-dd dd:dd:dd UTC";
    if (s.size() != Shape.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (Shape[i] == 'd' ? s[i] < '0' || s[i] > '9' : s[i] != Shape[i]) return false;
    return true;
}

// A version as a build names itself: letters, digits and . + - _ ~.
bool IsVersionName(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    // isalnum is undefined for negative values, hence the cast: a char above 127 may be negative.
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view(".+-_~").find(c) == std::string_view::npos)
            return false;
    return true;
}

// One "# WORD ..." line of the header; false when it is damaged, with
// `why` set when there is more to say than that.
bool ReadHeaderLine(std::string_view word, Tokens& in, ReplayHeader& h, std::string& why) {
    if (word == "game-version") {
        std::string_view v;
        if (!in.Word(v) || !IsVersionName(v) || !in.AtEnd()) return false;
        // A repeated single-value line replaces the earlier value, while game and hash lines add
        // to their lists.
        h.gameVersion = v;
        return true;
    }
    if (word == "started") {
        if (!IsStartTime(in.Rest())) return false;
        h.started = in.Rest();
        return true;
    }
    if (word == "frames") return in.Number(h.frames, 0, MaxFrames) && in.AtEnd();
    if (word == "cut") return h.cut = true;
    if (word == "ranking") {
        // Exactly 90 numbers pass: with 89 the last Number finds no word, with 91 AtEnd fails.
        for (int32_t& v : h.ranking)
            if (!in.Number(v, INT32_MIN, INT32_MAX)) return false;
        return in.AtEnd();
    }
    if (word == "game") {
        // Tested before the entry is parsed and added, so the list never grows past MaxGames.
        if (static_cast<int64_t>(h.games.size()) >= MaxGames) {
            why = "more games than a recording holds (" + std::to_string(MaxGames) + ")";
            return false;
        }
        GameEntry g;
        // Games must be numbered 1, 2, 3 without gaps: with two stored, the next line has to say
        // 3.
        if (!ReadGame(in, static_cast<int64_t>(h.games.size()) + 1, g)) return false;
        h.games.push_back(g);
        return true;
    }
    if (word == "hash") {
        // The limit is 30000000 / 250 + 1 = 120001 lines.
        if (static_cast<int64_t>(h.hashes.size()) >= MaxHashLines) {
            why = "more hash lines than a recording holds (" + std::to_string(MaxHashLines) + ")";
            return false;
        }
        Checkpoint c;
        if (!ReadCheckpoint(in, c)) return false;
        h.hashes.push_back(c);
        return true;
    }
    if (word == "final") return ReadCheckpoint(in, h.final);
    return true;  // a remark: every other comment is ignored
}

// The first line: exactly "# vantorel replay N" with N a plain number.
bool ReadFormatLine(std::string_view line, ReplayHeader& h, std::string& why) {
    if (line.substr(0, std::strlen(Magic)) != Magic) {
        why = "not a vantorel replay (its first line is not \"# vantorel replay N\")";
        return false;
    }
    Tokens in(line.substr(std::strlen(Magic)));
    int version = 0;
    // The prefix may be followed by at most nine characters, so the number fits an int and padding
    // cannot stretch the line.
    if (line.size() > std::strlen(Magic) + 9 || !in.Number(version, 1, 999999999) || !in.AtEnd()) {
        why = "not a vantorel replay (its first line \"" + Printable(line) + "\" names no format)";
        return false;
    }
    // Stored before the comparison, so a caller refused for another format can still see which one
    // the file named.
    h.format = version;
    if (version != FormatVersion) {
        why = "replay format " + std::to_string(version) + "; this program reads format " +
              std::to_string(FormatVersion);
        return false;
    }
    return true;
}

}  // namespace

const char* GameVersion() { return VANTOREL_VERSION; }

const char* WeaponName(int32_t weapon) {
    // Indexed by the weapon number; anything outside 0..2 gives "?" instead of reading past the
    // table.
    static const char* const names[3] = {"ROTATE", "CURVE", "LOCK ON"};
    return weapon >= 0 && weapon < 3 ? names[weapon] : "?";
}

void WriteHeader(const ReplayHeader& h, std::string& out) {
    Line(out, "%s%d", Magic, h.format);
    Line(out, "# game-version %s", h.gameVersion.c_str());
    Line(out, "# started %s", h.started.c_str());
    Line(out, "# frames %" PRId64, h.frames);
    if (h.cut) Line(out, "# cut");
    out += "# ranking";
    for (int32_t v : h.ranking) {
        out += ' ';
        out += std::to_string(v);
    }
    out += '\n';
    for (size_t i = 0; i < h.games.size(); ++i) {
        const GameEntry& g = h.games[i];
        // Numbers start at 1 here because ReadGame expects the count of games already read plus
        // one.
        Line(out,
             "# game %zu first %" PRId64 " last %" PRId64 " stage %d weapon %d score %" PRId64
             " place %d over %d",
             i + 1, g.first, g.last, g.stage, g.weapon, g.score, g.place, g.over ? 1 : 0);
    }
    for (const Checkpoint& c : h.hashes) Line(out, "# hash %" PRId64 " %016" PRIx64, c.frame, c.hash);
    Line(out, "# final %" PRId64 " %016" PRIx64, h.final.frame, h.final.hash);
    // Read back, this line has "the" as its first word and passes as a remark.
    Line(out, "# the input, one line per run of polls:");
}

bool ReadHeader(std::string_view text, ReplayHeader& h, std::string& why) {
    // Old contents are cleared first, but after a failure `h` holds whatever was read up to the
    // bad line. Format 0 means that no format number was accepted yet.
    h = ReplayHeader{};
    h.format = 0;
    size_t pos = 0;
    int64_t lineNo = 0;
    bool sawFinal = false;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        // A last line without a newline is still read, up to the end of the text.
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNo == 1) {
            if (!ReadFormatLine(line, h, why)) return false;
            continue;
        }
        // Script lines are skipped, not taken as the end of the header, so "# " lines further down
        // are parsed too.
        if (line.substr(0, 2) != "# ") continue;
        Tokens in(line.substr(2));
        std::string_view word;
        in.Word(word);
        // A flag is needed because frame 0 with hash 0 is also what an unread Checkpoint holds.
        if (word == "final") sawFinal = true;
        std::string more;
        if (!ReadHeaderLine(word, in, h, more)) {
            why = "line " + std::to_string(lineNo) + " is damaged" + (more.empty() ? "" : " (" + more + ")") +
                  ": " + Printable(line);
            return false;
        }
    }
    if (lineNo == 0) {
        why = "not a vantorel replay (it is empty)";
        return false;
    }
    // Only these three must be present; without a frames, ranking, game or hash line the defaults
    // stand.
    if (!sawFinal || h.gameVersion.empty() || h.started.empty()) {
        why = "the replay's header is incomplete (no game-version, started or final line)";
        return false;
    }
    return true;
}

}  // namespace replay
