// The replay file's header lines written and read.  See ReplayFile.h.
#include "ReplayFile.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>

#ifndef VANTOREL_VERSION
#define VANTOREL_VERSION "unknown"
#endif

namespace replay {

namespace {

constexpr const char* Magic = "# vantorel replay ";

void Line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(std::string& out, const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    out += buf;
    out += '\n';
}

bool ReadHex(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 16) return false;
    out = 0;
    for (char c : s) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else return false;
        out = out * 16 + static_cast<uint64_t>(v);
    }
    return true;
}

bool ReadCheckpoint(std::istringstream& in, Checkpoint& c) {
    std::string hex;
    return static_cast<bool>(in >> c.frame >> hex) && c.frame >= 0 && ReadHex(hex, c.hash);
}

bool ReadGame(std::istringstream& in, GameEntry& g) {
    int64_t number;
    std::string k[7];
    int over = 0;
    if (!(in >> number >> k[0] >> g.first >> k[1] >> g.last >> k[2] >> g.stage >> k[3] >>
          g.weapon >> k[4] >> g.score >> k[5] >> g.place >> k[6] >> over))
        return false;
    g.over = over != 0;
    return k[0] == "first" && k[1] == "last" && k[2] == "stage" && k[3] == "weapon" &&
           k[4] == "score" && k[5] == "place" && k[6] == "over";
}

// One "# WORD ..." line of the header; false when it is damaged.
bool ReadHeaderLine(const std::string& word, std::istringstream& in, ReplayHeader& h) {
    if (word == "game-version") return static_cast<bool>(in >> h.gameVersion);
    if (word == "started") {
        std::getline(in, h.started);
        if (!h.started.empty() && h.started[0] == ' ') h.started.erase(0, 1);
        return true;
    }
    if (word == "frames") return static_cast<bool>(in >> h.frames) && h.frames >= 0;
    if (word == "cut") return h.cut = true;
    if (word == "ranking") {
        for (int32_t& v : h.ranking)
            if (!(in >> v)) return false;
        return true;
    }
    if (word == "game") {
        GameEntry g;
        if (!ReadGame(in, g)) return false;
        h.games.push_back(g);
        return true;
    }
    if (word == "hash") {
        Checkpoint c;
        if (!ReadCheckpoint(in, c)) return false;
        h.hashes.push_back(c);
        return true;
    }
    if (word == "final") return ReadCheckpoint(in, h.final);
    return true;  // a remark: every other comment is ignored
}

}  // namespace

const char* GameVersion() { return VANTOREL_VERSION; }

const char* WeaponName(int32_t weapon) {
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
        Line(out,
             "# game %zu first %" PRId64 " last %" PRId64 " stage %d weapon %d score %" PRId64
             " place %d over %d",
             i + 1, g.first, g.last, g.stage, g.weapon, g.score, g.place, g.over ? 1 : 0);
    }
    for (const Checkpoint& c : h.hashes) Line(out, "# hash %" PRId64 " %016" PRIx64, c.frame, c.hash);
    Line(out, "# final %" PRId64 " %016" PRIx64, h.final.frame, h.final.hash);
    Line(out, "# the input, one line per run of polls:");
}

bool ReadHeader(const std::string& text, ReplayHeader& h, std::string& why) {
    h = ReplayHeader{};
    h.format = 0;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    bool sawFinal = false;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1) {
            if (line.rfind(Magic, 0) != 0) {
                why = "not a vantorel replay (its first line is not \"# vantorel replay N\")";
                return false;
            }
            h.format = std::atoi(line.c_str() + std::strlen(Magic));
            if (h.format != FormatVersion) {
                why = "replay format " + line.substr(std::strlen(Magic)) +
                      "; this program reads format " + std::to_string(FormatVersion);
                return false;
            }
            continue;
        }
        if (line.rfind("# ", 0) != 0) continue;
        std::istringstream in(line.substr(2));
        std::string word;
        in >> word;
        if (word == "final") sawFinal = true;
        if (!ReadHeaderLine(word, in, h)) {
            why = "line " + std::to_string(lineNo) + " is damaged: " + line;
            return false;
        }
    }
    if (!sawFinal || h.gameVersion.empty()) {
        why = "the replay's header is incomplete (no game-version or final line)";
        return false;
    }
    return true;
}

}  // namespace replay
