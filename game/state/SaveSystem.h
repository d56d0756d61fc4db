#pragma once
// The only code that touches the save file, "tavrune.qsv" in the data directory.
//
// Saving writes the whole record to "tavrune.qsv.tmp" beside it, flushes it to the disk,
// renames it over the save and flushes the directory, so a crash or a full disk at any moment
// leaves either the previous save or the new one, never a mix. Failures go to the log only.
//
// Loading reads the file as untrusted (see SaveFormat.h). A file that is there but is not a
// save is moved aside as "tavrune.qsv.bad" (".bad.2", ".bad.3"... when older ones are
// kept), with one log line naming it and the offset of its first bad byte; the caller goes
// on with the registry's values and the next save writes a good file.
//
// Everything runs on the main thread, to completion, inside the call.
#include <cstddef>
#include <optional>
#include <string>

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
    static void Bind(std::string dataDirectory, eng::Log* log);

    // The data directory followed by "/tavrune.qsv".
    static std::string SavePath();

    // Snapshots the registry and writes it (called only by S_Instance::Save).
    static void SavePlayer();
    // The record in the save file, or none: "Error with SaveFile not existing" when there is
    // no file, the damage line (and the file moved aside) when it is not a save.
    static std::optional<PlayerData> LoadPlayer();

    // Reads a save file without changing anything, for `tavrune save show`.
    struct Inspection {
        enum class State { Missing, Unreadable, Damaged, Good };
        State state = State::Missing;
        std::optional<PlayerData> record;
        size_t offset = 0;   // Damaged: the first bad byte
        std::string reason;  // Unreadable, Damaged: why
    };
    static Inspection Inspect(const std::string& path);
};
