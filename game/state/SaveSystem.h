#pragma once
// The only code that touches the save file, "tavrune.qsv" in the data directory.
//
// Saving writes the whole record to "tavrune.qsv.tmp" beside it (created afresh, never through
// a link), flushes it to the disk, renames it over the save and flushes the directory, so a
// crash or a full disk at any moment leaves either the previous save or the new one, never a
// mix. Failures go to the log only.
//
// Loading reads the file as untrusted (see SaveFormat.h). A save that loads is kept as the
// backup "tavrune.qsv.backup" too (written the same way, only when its bytes change). A file
// that is there but is not a save is moved aside as "tavrune.qsv.bad" (".bad.2", ".bad.3"...:
// an earlier one is never replaced) and the backup, when it is good, is put back in its place,
// with one log line naming both; without a good backup the caller goes on with the registry's
// values. A save that is there but cannot be opened or read at all (permissions, an I/O
// error, not a regular file) is never replaced by this process: from then on saves are
// refused, said once in the log, and refusal() says why, for the window to show.
//
// Everything runs on the main thread, to completion, inside the call.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/state/PlayerData.h"

namespace eng {
class Log;
}

class SaveSystem {
public:
    // Where the save lives and where its troubles are written; the game binds these once,
    // before its first scene, from the engine it runs on. `log` must outlive the binding
    // (Bind again, or Bind("", nullptr), before it goes). Unbound, saving and loading only
    // say so (on stderr without a log), rather than write beside the file system's root.
    // Binding forgets an earlier refusal.
    static void Bind(std::string dataDirectory, eng::Log* log);

    // The data directory followed by "/tavrune.qsv", and the backup beside it.
    static std::string SavePath();
    static std::string BackupPath();

    // Snapshots the registry and writes it (called only by S_Instance::Save).
    static void SavePlayer();
    // The record in the save file, or none: "Error with SaveFile not existing" when there is
    // no file; for a damaged file, the backup's record when it has a good one.
    static std::optional<PlayerData> LoadPlayer();
    // The load at start-up, before the first scene whatever it is: the registry takes the
    // saved values when there is a save; nothing is said when there is none.
    static void LoadAtStart();

    // Why this process will not save, in a few words for the window (empty while it does):
    // the save is there but could not be read, so writing would replace the player's
    // progress with what the game has now.
    static const std::string& refusal();

    // Reads a save file without changing anything, for `tavrune save show`.
    struct Inspection {
        enum class State { Missing, Unreadable, Damaged, Good };
        State state = State::Missing;
        std::optional<PlayerData> record;
        std::vector<uint8_t> bytes;  // Damaged, Good: the file as read
        size_t offset = 0;   // Damaged: the first bad byte
        std::string reason;  // Unreadable, Damaged: why
    };
    static Inspection Inspect(const std::string& path);
};
