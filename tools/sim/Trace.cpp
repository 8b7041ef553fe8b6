// Writing one trace line: the game state in the fixed key order.
#include "Trace.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "replay/StateWalk.h"
#include "sprsystem.h"
#include "template.h"

namespace sim {

namespace {

// The lines gathered before they are written out.
constexpr size_t WriteOutAt = size_t{1} << 20;
// The most one formatted integer takes, sign included.
constexpr size_t IntChars = 20;

// "00" to "99", for two digits at a time.
struct TwoDigits {
    // Number k takes d[2 * k] and d[2 * k + 1], with no terminator: 47 is the '4' at d[94] and the
    // '7' at d[95].
    char d[200];
    constexpr TwoDigits() : d() {
        for (int i = 0; i < 100; ++i) {
            d[2 * i] = static_cast<char>('0' + i / 10);
            d[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr TwoDigits Digits;

}  // namespace

// Most values of a line are small: slot numbers, flags, frames, shapes.
char* WriteInt(char* p, int64_t v) {
    uint64_t u = static_cast<uint64_t>(v);
    if (v < 0) {
        *p++ = '-';
        // Negated as unsigned, because -v would overflow for the lowest int64_t; here that value
        // gives 2^63, and -5 gives 5.
        u = 0 - u;
    }
    if (u < 10) {
        *p = static_cast<char>('0' + u);
        return p + 1;
    }
    if (u < 100) {
        std::memcpy(p, Digits.d + 2 * u, 2);
        return p + 2;
    }
    // Without the sign at most 19 digits remain, so the IntChars of room the callers reserve is
    // enough and the error code needs no check.
    return std::to_chars(p, p + IntChars, u).ptr;
}

TraceWriter::TraceWriter(FILE* out) : out_(out), buf_(2 * WriteOutAt) {}

// Leaves the cursor where it is: the caller fills the room, then calls Advance or adds to len_.
// Growing may move the buffer, so a pointer from an earlier Reserve must not be used after a later
// one.
char* TraceWriter::Reserve(size_t n) {
    if (buf_.size() - len_ < n) buf_.resize(2 * (len_ + n));
    return buf_.data() + len_;
}

void TraceWriter::Text(const char* s) {
    const size_t n = std::strlen(s);
    std::memcpy(Reserve(n), s, n);
    len_ += n;
}

void TraceWriter::Key(const char* name) {
    const size_t n = std::strlen(name);
    char* p = Reserve(n + 3);
    *p++ = '"';
    std::memcpy(p, name, n);
    p += n;
    *p++ = '"';
    *p++ = ':';
    Advance(p);
}

namespace {

// Writes what the state walk visits as JSON: named values as members of an
// object, records as arrays, each list separated by commas.
class JsonVisitor : public replay::StateVisitor {
public:
    explicit JsonVisitor(TraceWriter& w) : w_(w) {}
    void Field(const char* name, int64_t value) override {
        const size_t n = std::strlen(name);
        char* p = w_.Reserve(n + 4 + IntChars);
        if (comma_) *p++ = ',';
        comma_ = true;
        *p++ = '"';
        std::memcpy(p, name, n);
        p += n;
        *p++ = '"';
        *p++ = ':';
        w_.Advance(WriteInt(p, value));
    }
    void Row(const int64_t* values, int count) override {
        // Each value may need 20 characters and a comma; the 3 is for the brackets and a leading
        // comma. A row of 34 values reserves 34 * 21 + 3 = 717.
        char* p = w_.Reserve(static_cast<size_t>(count) * (IntChars + 1) + 3);
        if (comma_) *p++ = ',';
        comma_ = true;
        *p++ = '[';
        for (int i = 0; i < count; ++i) {
            if (i) *p++ = ',';
            p = WriteInt(p, values[i]);
        }
        *p++ = ']';
        w_.Advance(p);
    }
private:
    TraceWriter& w_;
    // Set by the first item, so each list needs a visitor of its own; a reused one would start the
    // next list with a comma.
    bool comma_ = false;
};

}  // namespace

void TraceWriter::Vars() {
    Text("{");
    JsonVisitor v(*this);
    replay::VisitVars(v);
    Text("}");
}

void TraceWriter::Slots() {
    Text("[");
    JsonVisitor v(*this);
    replay::VisitSlots(v);
    Text("]");
}

void TraceWriter::Enemies() {
    Text("[");
    JsonVisitor v(*this);
    replay::VisitEnemies(v);
    Text("]");
}

bool TraceWriter::RankingChanged() {
    // lastRanking_ starts as zeros, so a table of zeros counts as unchanged on the first call;
    // firstLine in WriteLine covers that case.
    const bool changed = std::memcmp(lastRanking_, RankingTable, sizeof lastRanking_) != 0;
    std::memcpy(lastRanking_, RankingTable, sizeof lastRanking_);
    return changed;
}

bool TraceWriter::Failed(int error) {
    // Only the first error is kept, and EIO stands in for an errno of 0, so error_ can't stay 0
    // after a failure.
    if (error_ == 0) error_ = error ? error : EIO;
    return false;
}

bool TraceWriter::WriteOut() {
    const size_t n = len_;
    // Emptied before the write, so a chunk that fails is dropped and not written again.
    len_ = 0;
    if (n > 0 && std::fwrite(buf_.data(), 1, n, out_) != n) return Failed(errno);
    return true;
}

bool TraceWriter::Flush() {
    if (error_ != 0) return false;
    if (!WriteOut()) return false;
    // A failed write may have left nothing to flush, so the error flag is
    // asked as well.
    if (std::fflush(out_) != 0 || std::ferror(out_)) return Failed(errno);
    return true;
}

bool TraceWriter::WriteLine(const int* sounds, int soundCount, const std::vector<std::string>& mci,
                            bool firstLine) {
    if (error_ != 0) return false;
    Text("{");
    {
        JsonVisitor shell(*this);
        replay::VisitShell(shell);
    }
    Text(",");
    Key("input");
    {
        JsonVisitor input(*this);
        replay::VisitInput(input);
    }
    Text(",");
    Key("vars"); Vars(); Text(",");
    Key("sounds");
    {
        char* p = Reserve(static_cast<size_t>(soundCount) * (IntChars + 1) + 3);
        *p++ = '[';
        for (int i = 0; i < soundCount; ++i) {
            if (i) *p++ = ',';
            p = WriteInt(p, sounds[i]);
        }
        *p++ = ']';
        *p++ = ',';
        Advance(p);
    }
    Key("mci"); Text("[");
    for (size_t i = 0; i < mci.size(); ++i) {
        // Doubled because each character may need a backslash; the 3 is for the quotes and the
        // comma.
        char* p = Reserve(2 * mci[i].size() + 3);
        if (i) *p++ = ',';
        *p++ = '"';
        for (char c : mci[i]) {
            if (c == '"' || c == '\\') *p++ = '\\';
            *p++ = c;
        }
        *p++ = '"';
        Advance(p);
    }
    Text("],");
    Key("slots"); Slots(); Text(",");
    Key("enemies"); Enemies();
    // Called before the test and not inside it: after firstLine || it would be skipped on the
    // first line, lastRanking_ would keep its old contents, and the second line could repeat the
    // same ranking.
    const bool changed = RankingChanged();
    if (firstLine || changed) {
        Text(",");
        Key("ranking");
        JsonVisitor ranking(*this);
        replay::VisitRanking(ranking);
    }
    Text("}\n");
    return len_ < WriteOutAt || WriteOut();
}

}  // namespace sim
