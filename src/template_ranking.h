// The ranking file's text format and its load and save steps, apart from
// the form so that tests and the fuzzer can reach them.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads 90 lines into `table`; returns 0, or the 1-based number of the first
// bad line (the table is then left alone).  `lineMissing` tells whether that
// line was missing rather than not an integer.
int ParseRankingText(const char* text, size_t length, int32_t table[90], bool* lineMissing);
// Writes the 90 values, each followed by CR LF; returns the length used.
size_t FormatRankingText(const int32_t table[90], char* out, size_t capacity);

bool LoadRankingFile();
bool SaveRankingFile();
bool LoadRankingAtStartUp();
