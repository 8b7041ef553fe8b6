// The state trace: one JSON object per line describing the whole game state.
//
// The lines are built in one buffer of the writer's own, with a cursor and
// no per-character checks, and go to the file in large writes: at up to
// 670 slots of 34 numbers a line, formatting is what a traced run costs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sim {

class TraceWriter {
public:
    explicit TraceWriter(FILE* out);
    // Writes one line; `sounds` are the channels started this frame, `mci`
    // the music commands sent since the previous line.  Returns false once
    // a write has failed (and writes nothing more from then on).  Lines are
    // kept until about a megabyte has gathered, so a failure may show at a
    // later line or at Flush.
    bool WriteLine(const int* sounds, int soundCount, const std::vector<std::string>& mci,
                   bool firstLine);
    // Pushes out what is buffered; false when that or any earlier write
    // failed.  The errno of the first failure is in Error().
    bool Flush();
    int Error() const { return error_; }

    // Room for `n` more characters at the cursor; returns the cursor.
    char* Reserve(size_t n);
    // Moves the cursor to `end`, which Reserve's room holds.
    void Advance(char* end) { len_ = static_cast<size_t>(end - buf_.data()); }

private:
    void Text(const char* s);
    void Key(const char* name);
    void Vars();
    void Slots();
    void Enemies();
    bool RankingChanged();
    bool WriteOut();

    bool Failed(int error);

    FILE* out_;
    int error_ = 0;  // 0 while every write has succeeded
    std::vector<char> buf_;
    size_t len_ = 0;
    int32_t lastRanking_[90] = {};
};

// Writes the decimal form of `v` at `p` (at most 20 characters); returns
// the end.  The same characters as std::to_chars.
char* WriteInt(char* p, int64_t v);

}  // namespace sim
