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

// Start-up: creates a missing ranking.txt with the default tables, then
// loads it.  Each returns true when the tables came from the file.
bool LoadRankingAtStartUp();
bool LoadRankingFile();
// Writes the tables, merged under the folder's lock with what another
// session saved meanwhile; true when ranking.txt now holds them (and
// RankingTable the merged tables).
bool SaveRankingFile();

// The game-over sequence's new entry (already in RankingTable), remembered
// so that a save can enter it again into tables another session wrote.
void NoteRankingEntry(int32_t table, int64_t score, int32_t weapon, int32_t rank);
// Set by a noted entry, cleared by the next save: the frame routine saves
// once the frame that made the entry is shown, through
// SaveRankingAfterEntry (SaveRankingFile; a test may watch it).
extern bool RankingEntryUnsaved;
extern bool (*SaveRankingAfterEntry)();
