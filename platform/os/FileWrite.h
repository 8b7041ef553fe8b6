// Writing a file so that it is always whole: every file the game and its
// host features save (the ranking, settings, screenshots, replays, frame
// times) goes through one of these two calls.
//
// Both write the bytes into a temporary file of a name no other process
// uses (made with mkstemp beside the target, "NAME.tmp-XXXXXX"), sync it,
// then give it the target's name in one rename and sync the folder.  A
// reader, another session or a crash at any moment sees the old file or
// the new one, never a part.  A failed call removes its temporary file.
//
// `why` receives one sentence without a prefix or a final newline, e.g.
// "cannot write a temporary file in /x (No space left on device)"; it is
// left untouched on success.  Neither call prints anything.
#pragma once

#include <cstddef>

namespace vplat {

// Replaces `path` with `bytes`, or creates it.  A `path` that is a
// symbolic link is written through: its final target is replaced in the
// target's own folder and the link stays as it is.  A file that is
// replaced keeps its permission bits; a new one gets 0666 less the umask.
// Returns false, with `why` filled, when the old file (if any) is still
// there unchanged.
bool ReplaceFileAtomically(const char* path, const void* bytes, size_t length, char* why,
                           size_t whyLength);

enum class NewFile {
    Written,    // `path` now holds the bytes
    NameTaken,  // something (a file, a folder, a link) already has that name; nothing changed
    Failed,     // the folder refused it; `why` says how; nothing changed
};

// Creates `path` holding `bytes`, never replacing anything already there:
// for names that must not collide (screenshots, replays, frame-time logs,
// a settings file written on request).  On NameTaken the caller picks the
// next name.  Links are not followed: a dangling link counts as taken.
NewFile CreateNewFile(const char* path, const void* bytes, size_t length, char* why,
                      size_t whyLength);

// The file a path finally names after following symbolic links in its
// last component (relative links from the link's own folder); `path`
// itself when it is not a link.  Fails (false, `why` filled) on a loop
// of links or an unreadable link.  The target need not exist.
bool FollowLinks(const char* path, char* target, size_t targetLength, char* why,
                 size_t whyLength);

// Removes the temporary files a killed writer of `path` left beside it
// ("NAME.tmp-XXXXXX").  Only for a caller that holds a lock every writer
// of `path` takes (a live writer's temporary would go too); returns how
// many it removed.
int RemoveLeftoverTemporaries(const char* path);

// Moves `path` to the first free name of PATH.SUFFIX, PATH.SUFFIX.1, ...
// without ever replacing an existing file, and puts the name used in
// `keptAs`.  Returns false with `why` filled and errno set to the cause
// (ENOENT: nothing is there) when it cannot; `path` is then where it was.
bool MoveAside(const char* path, const char* suffix, char* keptAs, size_t keptAsLength, char* why,
               size_t whyLength);

}  // namespace vplat
