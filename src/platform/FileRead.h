// SPDX-License-Identifier: MIT
// Reading a file someone else made (a map, a level pack) without trusting it: only a
// regular file is opened (a FIFO or a device would block or never end), and its size is
// checked against a stated limit before a byte is read.
#pragma once

#include <cstddef>
#include <string>

namespace tw {

// The whole of `path` into `out`, or false with a one-line message naming the file in
// `error`: missing or not openable, not a regular file, larger than `maxBytes` (checked
// before reading, and again while reading, so a file that grows meanwhile is refused too),
// or a read error. `what` names the kind of file in the size message ("map", "level pack").
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, const char* what,
                     std::string& out, std::string& error);

// The rest of an open file descriptor into `out` (appended), up to `maxBytes` in all: the
// one read loop of every file the game reads whole. TOO_LARGE when the file held more (it
// grew after its size was checked); FAILED with the errno in `err`. The caller closes `fd`.
enum class ReadAllResult { OK, TOO_LARGE, FAILED };
ReadAllResult ReadAll(int fd, std::size_t maxBytes, std::string& out, int& err);

}  // namespace tw
