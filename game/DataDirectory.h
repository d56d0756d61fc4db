#pragma once
// The data directory a session writes into (the save, the leaderboards, the recordings, the
// log). One process at a time holds it: an advisory lock on "tavrune.lock" in it, taken before
// anything is read or written there and kept until the process ends, when the system lets go
// of it however the process died (even by SIGKILL). A second copy of the game that finds the
// directory held stops instead of writing over the first one's files. The lock file holds the
// holder's process id, so the second one can say who it is.
//
// Commands that only read (`save show`, `scores`) do not take it.
#include <functional>
#include <optional>
#include <string>

// The data directory to use: `given` (the command line's --data-dir) when there is one, else
// TAVRUNE_DATA_DIR when set and not empty, else what `platformDefault` says.
std::string chooseDataDirectory(const std::optional<std::string>& given,
                                const std::function<std::string()>& platformDefault);

// Makes the directory when it is missing, checks that it is one, and locks it. Returns an
// empty string, or one line saying what is wrong.
std::string holdDataDirectory(const std::string& dir);
