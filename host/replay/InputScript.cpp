// Parsing the input script into runs of polls.
#include "InputScript.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "KeyNames.h"
#include "Printable.h"

namespace replay {

namespace {

using replay::KeyName;
using replay::KeyNames;

// Largest COUNT of one line; a whole script may hold ten times as many polls.
constexpr int64_t MaxCount = 1000000000;

// Blank text must return early: without a first character to keep, substr would be given npos and
// throw.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// A whole decimal number within [lo, hi], optional leading minus when lo < 0.
bool ParseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    // At most 12 characters keep v far inside 64 bits, so the range can be checked after the
    // digits are read. Leading zeros count towards the 12.
    if (s.empty() || s.size() > 12) return false;
    size_t i = 0;
    bool neg = false;
    // When lo is not negative, a minus stays in the text and the digit loop refuses it.
    if (s[0] == '-' && lo < 0) {
        neg = true;
        i = 1;
    }
    // A lone "-" has no digits.
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    if (neg) v = -v;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// One token of KEYS into the poll; false with a reason when it is unknown.
bool AddToken(const std::string& tok, vplat::ScriptPoll& poll, bool& usesJoystick,
              std::string& why) {
    for (const KeyName& k : KeyNames) {
        if (tok == k.name) {
            for (vplat::Key have : poll.keys)
                if (have == k.key) return true;  // written twice: still one key
            poll.keys.push_back(k.key);
            return true;
        }
    }
    // Buttons gather as bits: J0+J2 gives 1 | 4 = 5.
    if (tok.size() == 2 && tok[0] == 'J' && tok[1] >= '0' && tok[1] <= '3') {
        poll.joyButtons |= 1u << (tok[1] - '0');
        usesJoystick = true;
        return true;
    }
    // The value follows the three-character prefix, so JX=-200 sets joyX to -200. An axis written
    // twice keeps the last value.
    if (tok.rfind("JX=", 0) == 0 || tok.rfind("JY=", 0) == 0) {
        int64_t v;
        if (!ParseInt(tok.substr(3), -32768, 32767, v)) {
            why = "axis value must be -32768..32767";
            return false;
        }
        (tok[1] == 'X' ? poll.joyX : poll.joyY) = static_cast<int32_t>(v);
        usesJoystick = true;
        return true;
    }
    why = "unknown key '" + tok + "'";
    return false;
}

bool ParseKeys(const std::string& keys, vplat::ScriptPoll& poll, bool& usesJoystick,
               std::string& why) {
    // A "-" alone holds nothing down, and the poll stays as it was built.
    if (keys == "-") return true;
    size_t start = 0;
    while (true) {
        const size_t plus = keys.find('+', start);
        const std::string tok = keys.substr(start, plus == std::string::npos ? std::string::npos
                                                                              : plus - start);
        // Catches a plus at either end or two in a row: "J0+" leaves an empty token after J0.
        if (tok.empty()) {
            why = "empty key name";
            return false;
        }
        if (!AddToken(tok, poll, usesJoystick, why)) return false;
        if (plus == std::string::npos) return true;
        start = plus + 1;
    }
}

// Takes a trimmed line that is not empty. A run line appends one run and adds its COUNT to
// totalPolls; "close" marks the run before it.
bool ParseLine(const std::string& line, vplat::Script& out, std::string& why) {
    if (line == "close") {
        if (out.runs.empty()) {
            // Nothing held yet: the window closes right after the start-up sample.
            out.runs.push_back(vplat::ScriptPoll{});
            out.totalPolls = 1;
        }
        out.runs.back().closeAfter = true;
        return true;
    }
    const size_t sp = line.find_first_of(" \t");
    if (sp == std::string::npos) {
        why = "expected COUNT KEYS or close";
        return false;
    }
    // The line is trimmed, so something other than blanks follows the separator and keys cannot be
    // empty.
    const std::string count = line.substr(0, sp), keys = Trim(line.substr(sp));
    if (keys.find_first_of(" \t") != std::string::npos) {
        why = "too many fields";
        return false;
    }
    vplat::ScriptPoll poll;
    if (!ParseInt(count, 1, MaxCount, poll.count)) {
        why = "COUNT must be a whole number from 1 to 1000000000";
        return false;
    }
    if (!ParseKeys(keys, poll, out.joystick, why)) return false;
    // Checked before adding, so totalPolls stays at or below 10000000000, well within 64 bits.
    if (out.totalPolls + poll.count > MaxCount * 10) {
        why = "script too long";
        return false;
    }
    out.totalPolls += poll.count;
    out.runs.push_back(std::move(poll));
    return true;
}

}  // namespace

// INT64_MAX stands for no limit. The other overload tests for it before counting lines, which also
// keeps its limit + 1 from overflowing.
bool ParseScript(const std::string& text, vplat::Script& out, std::string& error) {
    return ParseScript(text, out, error, ScriptLimits{INT64_MAX, INT64_MAX});
}

// The lines that may be script lines, counted without keeping anything.
int64_t ScriptLineCount(std::string_view text) {
    // Looks only at each line's first character, so the count is an upper bound: an indented
    // comment is counted too.
    int64_t n = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t nl = text.find('\n', pos);
        if (text[pos] != '#' && text[pos] != '\n') ++n;
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
    }
    return n;
}

bool ParseScript(std::string_view text, vplat::Script& out, std::string& error,
                 const ScriptLimits& limits) {
    // Whatever the caller had in out is dropped. After a failure it may hold the runs read so far,
    // so use it only when true is returned.
    out = vplat::Script{};
    // A file of more lines than the limit is refused before it takes the
    // memory of their runs (the close line may follow the last run).
    if (limits.runs < INT64_MAX && ScriptLineCount(text) > limits.runs + 1) {
        error = "more than " + std::to_string(limits.runs) +
                " changes of the input, more than a recording holds";
        return false;
    }
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string raw(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        // Blank and comment lines count too, so that the number in an error is the line's place in
        // the text.
        ++lineNo;
        // A '#' cuts the line wherever it stands; without one, find gives npos and substr keeps
        // the whole line.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        std::string why;
        if (!ParseLine(line, out, why)) {
            error = "line " + std::to_string(lineNo) + ": " + replay::Printable(why) + ": " + replay::Printable(Trim(raw));
            return false;
        }
        // The exact check after the rough count: with a limit of 2, three run lines pass the
        // count, which leaves room for a close, and the third is refused here.
        if (static_cast<int64_t>(out.runs.size()) > limits.runs) {
            error = "more than " + std::to_string(limits.runs) +
                    " changes of the input, more than a recording holds";
            return false;
        }
        if (out.totalPolls > limits.polls) {
            error = "more than " + std::to_string(limits.polls) +
                    " polls, more than a recording holds";
            return false;
        }
    }
    return true;
}

}  // namespace replay
