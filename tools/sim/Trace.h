// The state trace: one JSON object per line describing the whole game state.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sim {

class TraceWriter {
public:
    explicit TraceWriter(FILE* out) : out_(out) {}
    // Writes one line; `sounds` are the channels started this frame, `mci`
    // the music commands sent since the previous line.  Returns false once
    // a write has failed (and writes nothing more from then on).
    bool WriteLine(const int* sounds, int soundCount, const std::vector<std::string>& mci,
                   bool firstLine);
    // Appends a decimal integer to the line being built.
    void Int(int64_t v);
    // Pushes out what is buffered; false when that or any earlier write
    // failed.  The errno of the first failure is in Error().
    bool Flush();
    int Error() const { return error_; }

private:
    void Key(const char* name);
    void Vars();
    void Slots();
    void Enemies();
    bool RankingChanged();

    bool Failed(int error);

    FILE* out_;
    int error_ = 0;  // 0 while every write has succeeded
    std::string buf_;
    int32_t lastRanking_[90] = {};
};

}  // namespace sim
