#pragma once
// Files that come from outside the program, opened so that nothing put in their place can
// block or redirect the game: a pipe, a device or a folder where a file belongs is refused
// (the open itself never waits), a file is read up to a bound, and a file the game writes is
// created fresh (never through a link, never truncating something already there) and renamed
// into place, so that a crash at any moment leaves the old file or the new one.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

// Reads a whole regular file of at most `maxBytes` bytes. On failure returns false, `error`
// is "PATH: reason" and errno says why (ENOENT: there is none; EFBIG: it is longer, and
// `bytes` holds its first maxBytes + 1 bytes).
bool readBoundedFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);

// Opens a regular file for reading without blocking on what sits at `path`; -1 with `error`
// ("PATH: reason") otherwise, and errno kept (ENOENT for a missing file).
int openRegularFile(const std::string& path, std::string& error);

// Creates `path` exclusively for writing (O_EXCL, no link followed). A file already at the
// name is one a crashed session left (the caller holds the data directory), so it is removed
// and the creation tried once more. -1 with `error` on failure.
int createExclusive(const std::string& path, std::string& error);

// Writes all of `bytes` to `fd`, retrying short writes; false with errno set.
bool writeAll(int fd, std::string_view bytes);

// Replaces `path` with `bytes`: written to `path`.tmp (created as above), flushed, renamed
// over `path`, and the folder flushed. Returns an empty string, or the step that failed and
// the system's reason; `path` is then unchanged.
std::string replaceFile(const std::string& path, std::string_view bytes);

// Renames `from` to `to` unless something is already at `to`; false with errno set
// (EEXIST when taken).
bool renameNoReplace(const std::string& from, const std::string& to);

// Moves a damaged file to the first free name of "PATH.bad", "PATH.bad.2"...: the rename
// itself refuses a taken name, so no earlier one is ever replaced, whatever is there (a
// link, a loop of links, another process's file). Returns the name, or empty with errno.
std::string moveAside(const std::string& path);

// Flushes a folder's entries to the disk, so that a rename in it lasts.
void syncFolder(const std::string& folder);

// Opens `path` for appending, creating it, refusing a link or anything but a regular file;
// nullptr with `error` on failure.
std::FILE* openForAppend(const std::string& path, std::string& error);

} // namespace eng
