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
    // the music commands sent since the previous line.
    void WriteLine(const int* sounds, int soundCount, const std::vector<std::string>& mci,
                   bool firstLine);
    // Appends a decimal integer to the line being built.
    void Int(int64_t v);

private:
    void Key(const char* name);
    void Vars();
    void Slots();
    void Enemies();
    bool RankingChanged();

    FILE* out_;
    std::string buf_;
    int32_t lastRanking_[90] = {};
};

}  // namespace sim
