// Writing one trace line: the game state in the fixed key order.
#include "Trace.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "replay/StateWalk.h"
#include "sprsystem.h"
#include "template.h"

namespace sim {

void TraceWriter::Int(int64_t v) {
    char tmp[24];
    const std::to_chars_result r = std::to_chars(tmp, tmp + sizeof tmp, v);
    buf_.append(tmp, r.ptr);
}

void TraceWriter::Key(const char* name) {
    buf_ += '"';
    buf_ += name;
    buf_ += "\":";
}

namespace {

// Writes what the state walk visits as JSON: named values as members of an
// object, records as arrays, each list separated by commas.
class JsonVisitor : public replay::StateVisitor {
public:
    JsonVisitor(TraceWriter& w, std::string& buf) : w_(w), buf_(buf) {}
    void Field(const char* name, int64_t value) override {
        Comma();
        buf_ += '"';
        buf_ += name;
        buf_ += "\":";
        w_.Int(value);
    }
    void Row(const int64_t* values, int count) override {
        Comma();
        buf_ += '[';
        for (int i = 0; i < count; ++i) {
            if (i) buf_ += ',';
            w_.Int(values[i]);
        }
        buf_ += ']';
    }
private:
    void Comma() {
        if (comma_) buf_ += ',';
        comma_ = true;
    }
    TraceWriter& w_;
    std::string& buf_;
    bool comma_ = false;
};

}  // namespace

void TraceWriter::Vars() {
    buf_ += '{';
    JsonVisitor v(*this, buf_);
    replay::VisitVars(v);
    buf_ += '}';
}

void TraceWriter::Slots() {
    buf_ += '[';
    JsonVisitor v(*this, buf_);
    replay::VisitSlots(v);
    buf_ += ']';
}

void TraceWriter::Enemies() {
    buf_ += '[';
    JsonVisitor v(*this, buf_);
    replay::VisitEnemies(v);
    buf_ += ']';
}

bool TraceWriter::RankingChanged() {
    const bool changed = std::memcmp(lastRanking_, RankingTable, sizeof lastRanking_) != 0;
    std::memcpy(lastRanking_, RankingTable, sizeof lastRanking_);
    return changed;
}

bool TraceWriter::Failed(int error) {
    if (error_ == 0) error_ = error ? error : EIO;
    return false;
}

bool TraceWriter::Flush() {
    if (error_ != 0) return false;
    // A failed write may have left nothing to flush, so the error flag is
    // asked as well.
    if (std::fflush(out_) != 0 || std::ferror(out_)) return Failed(errno);
    return true;
}

bool TraceWriter::WriteLine(const int* sounds, int soundCount, const std::vector<std::string>& mci,
                            bool firstLine) {
    if (error_ != 0) return false;
    buf_.clear();
    buf_ += '{';
    {
        JsonVisitor shell(*this, buf_);
        replay::VisitShell(shell);
    }
    buf_ += ',';
    Key("input");
    {
        JsonVisitor input(*this, buf_);
        replay::VisitInput(input);
    }
    buf_ += ',';
    Key("vars"); Vars(); buf_ += ',';
    Key("sounds"); buf_ += '[';
    for (int i = 0; i < soundCount; ++i) {
        if (i) buf_ += ',';
        Int(sounds[i]);
    }
    buf_ += "],";
    Key("mci"); buf_ += '[';
    for (size_t i = 0; i < mci.size(); ++i) {
        if (i) buf_ += ',';
        buf_ += '"';
        for (char c : mci[i]) {
            if (c == '"' || c == '\\') buf_ += '\\';
            buf_ += c;
        }
        buf_ += '"';
    }
    buf_ += "],";
    Key("slots"); Slots(); buf_ += ',';
    Key("enemies"); Enemies();
    const bool changed = RankingChanged();
    if (firstLine || changed) {
        buf_ += ',';
        Key("ranking");
        JsonVisitor ranking(*this, buf_);
        replay::VisitRanking(ranking);
    }
    buf_ += "}\n";
    if (std::fwrite(buf_.data(), 1, buf_.size(), out_) != buf_.size()) return Failed(errno);
    return true;
}

}  // namespace sim
