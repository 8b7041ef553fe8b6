// What the system says about a path, for code that must not touch the
// machine itself: whether a file is there, and a stamp that changes
// whenever the file is replaced or rewritten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vplat {

struct FileStamp {
    bool exists = false;
    bool regular = false;  // a plain file (not a folder, device, pipe or socket)
    int error = 0;  // errno of the look when it failed for a reason other than absence
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0, changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// Follows links.  A missing file gives exists = false and error = 0.
FileStamp StampOf(const char* path);

// Whether `path` itself is a symbolic link (to anything, or to nothing yet).
bool IsLink(const std::string& path);

// Empty when `path` is a regular file that can be opened, else why not
// (a file handed on by name, which another library reads).
std::string UnusableFile(const std::string& path);

}  // namespace vplat
