// Reading a file the game or a host feature needs: the graphics archive,
// the sound effects, the tune, the ranking, settings, replays and
// controller mappings all come through ReadWholeFile.
//
// Anything can stand under a data file's name: a folder, a named pipe with
// no writer (opening it would wait for good), a device such as /dev/zero
// (reading it would never end), a loop of links, or a file of gigabytes.
// The reader takes only regular files (after following links) no larger
// than a bound that fits the kind of file, reads them whole into memory,
// retries reads a signal interrupted, and tells the caller which of three
// things went wrong, so that a missing file can be told from a broken one.
//
// Nothing here prints: callers say what the failure means for them, with
// FailureText for the path and the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vplat {

enum class FileKind { Archive, Wave, Tune, Ranking, Settings, Replay, Mapping };

// The largest file of a kind the reader accepts, in bytes.
size_t MaxFileSize(FileKind kind);

enum class ReadStatus {
    Read,        // `bytes` holds the whole file
    Missing,     // no such file (or a folder on the way is missing or not a folder)
    Refused,     // there is something, but not a file to read: a folder, pipe, device,
                 // socket, loop of links, or a file past the size bound
    Unreadable,  // a regular file that could not be opened or read just now (errno)
};

struct FileContents {
    ReadStatus status = ReadStatus::Missing;
    std::vector<uint8_t> bytes;  // empty unless Read
    std::string fullPath;        // the name made absolute, for messages
    std::string reason;          // empty when Read; e.g. "not a regular file (a named pipe)"
    int error = 0;               // the errno behind Missing and Unreadable
};

FileContents ReadWholeFile(const std::string& path, FileKind kind);

// Whether `path` names a regular file within the kind's bound, checked
// without opening or reading it: status Read means "there, and may be
// read"; `bytes` stays empty.  For steps that only ask whether a file is
// there before handing its name on.
FileContents CheckFile(const std::string& path, FileKind kind);

// CheckFile for a start-up step: true when the file is there and may be
// read; a refusal is one line "vantorel: FULL/PATH: reason; CONSEQUENCE",
// a missing file says nothing (its absence is normal).
bool DataFilePresent(const char* path, FileKind kind, const char* consequence);

// "FULL/PATH: reason", for one-line messages.
std::string FailureText(const FileContents& file);

// `path` made absolute against the current folder (links are left as
// they are, so the message names what the player sees).
std::string FullPath(const std::string& path);

}  // namespace vplat
