/*
 * Finds the data directory, inspects the save in it and reports by state. A good record is printed
 * as JSON; for a damaged one the backup is inspected too and printed if it holds a record. Notes
 * about the file read go to stderr, so they do not mix with JSON sent on from stdout.
 */
#include "game/cli/SaveCommand.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/DataDirectory.h"
#include "game/state/SaveSystem.h"

namespace {
constexpr const char* kSaveUsage = "usage: tavrune save show [--data-dir DIR]\n";

int refuse(const std::string& message) {
    std::fprintf(stderr, "tavrune save: %s\n%s", message.c_str(), kSaveUsage);
    return 2;
}
} // namespace

// The ordered JSON type keeps the keys in the order of the field table, where the plain one would
// sort them by name. Each table entry points at a member of the record, and isBoolean tells which
// of its two pointers to follow.
std::string saveRecordJson(const PlayerData& record) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const SaveField& f : kSaveFields) {
        if (f.isBoolean())
            j[f.name] = record.*f.flag;
        else
            j[f.name] = record.*f.number;
    }
    return j.dump(2);
}

std::optional<int> runSaveCommand(const std::vector<std::string>& args,
                                  const std::function<std::string()>& defaultDataDir) {
    if (args.empty() || args[0] != "save") return std::nullopt;
    if (args.size() < 2 || args[1] != "show") return refuse(args.size() < 2 ? "what to do?" : "unknown \"" + args[1] + "\"");
    std::optional<std::string> dataDir;
    for (size_t i = 2; i < args.size(); ++i) {
        // A --data-dir without a value fails this test and is refused as unexpected; when it is
        // repeated, the last one counts.
        if (args[i] == "--data-dir" && i + 1 < args.size())
            dataDir = args[++i];
        else
            return refuse("unexpected \"" + args[i] + "\"");
    }
    dataDir = chooseDataDirectory(dataDir, defaultDataDir);

    const std::string path = *dataDir + "/tavrune.qsv";
    SaveSystem::Inspection found = SaveSystem::Inspect(path);
    switch (found.state) {
    case SaveSystem::Inspection::State::Missing:
        std::printf("There is no save file at \"%s\" yet: the game has not saved there.\n", path.c_str());
        return 0;
    case SaveSystem::Inspection::State::Unreadable:
        std::fprintf(stderr, "tavrune save: cannot read \"%s\": %s\n", path.c_str(), found.reason.c_str());
        return 1;
    case SaveSystem::Inspection::State::Damaged: {
        std::fprintf(stderr, "tavrune save: \"%s\" is damaged at byte %zu: %s\n", path.c_str(), found.offset,
                     found.reason.c_str());
        // What the game will put back in its place at its next start, when there is one.
        const std::string backup = path + ".backup";
        SaveSystem::Inspection kept = SaveSystem::Inspect(backup);
        if (kept.record) {
            std::fprintf(stderr, "tavrune save: read the backup \"%s\" instead, which the game restores when it next starts\n",
                         backup.c_str());
            std::printf("%s\n", saveRecordJson(*kept.record).c_str());
        }
        // The code stays 1 even when the backup was printed, so a script can tell that the save
        // itself is damaged.
        return 1;
    }
    case SaveSystem::Inspection::State::Good: break;
    }
    std::fprintf(stderr, "tavrune save: read \"%s\"\n", path.c_str());
    // Only the good state gets this far, and the record is read on the strength of that.
    std::printf("%s\n", saveRecordJson(*found.record).c_str());
    return 0;
}
