// Folders and the names in them, for code that must not touch the machine
// itself: what a folder holds, a fresh temporary folder, a link, a name's
// real path, changing folder, and removing files and folders.
#pragma once

#include <string>
#include <vector>

namespace vplat {

// The names in `folder` ("." and ".." left out), in no order; empty when it
// cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);

// Makes a new, empty folder under $TMPDIR (by default /tmp) named
// PREFIX-XXXXXX; false with `why` ("cannot make a play folder ...").
bool MakeTemporaryFolder(const std::string& prefix, std::string& folder, std::string& why);

// `link` becomes a symbolic link to `target`; false with the reason in `why`.
bool MakeLink(const std::string& target, const std::string& link, std::string& why);

// The full path of an existing file or folder, links resolved; false when
// it is not there, with the reason in `why`.
bool RealPath(const std::string& path, std::string& full, std::string& why);

// Changes the working folder; false when it cannot, with the reason in `why`.
bool EnterFolder(const std::string& folder, std::string& why);

// Deletes a file; false with the reason in `why`.
bool RemoveFile(const std::string& path, std::string& why);

// Deletes the files in `folder`, then the folder; what cannot go stays.
void RemoveFolder(const std::string& folder);

}  // namespace vplat
