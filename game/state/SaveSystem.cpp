/*
 * Moves the registry to and from the disk and decides what happens when the save cannot be used.
 * Bind comes first; saving then encodes a fresh PlayerData and replaces the file, while loading
 * inspects the save, refreshes the backup or falls back to it, and returns a record for the caller
 * to apply. The refused text links the two directions: once a load sets it, both loading and
 * saving stop until the next Bind.
 */
#include "game/state/SaveSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/data/BoundedFile.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveFormat.h"

namespace {

std::string boundDirectory;
eng::Log* boundLog = nullptr;
std::string refused;

void logError(const std::string& text) {
    if (boundLog)
        boundLog->error(text);
    else
        std::fprintf(stderr, "tavrune: %s\n", text.c_str());
}

std::string inQuotes(const std::string& path) { return "\"" + path + "\""; }

// A view, not a copy: the vector must stay alive and unchanged while the view is used.
std::string_view asText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The backup follows the last save that loaded; it is rewritten only when that changed.
void keepBackup(const std::vector<uint8_t>& bytes) {
    std::string held, why;
    const std::string backup = SaveSystem::BackupPath();
    // A backup that is missing, unreadable or too long counts as different, so it is written anew.
    if (eng::readBoundedFile(backup, save::kMaxFileBytes, held, why) && held == asText(bytes)) return;
    why = eng::replaceFile(backup, asText(bytes));
    if (!why.empty()) logError("Cannot keep the backup " + inQuotes(backup) + ": " + why);
}

std::optional<PlayerData> load(bool sayMissing) {
    if (boundDirectory.empty()) {
        logError("Cannot load the save: no data directory is bound");
        return std::nullopt;
    }
    // The reason was logged when it was set. Callers get no record and leave the registry as it
    // is.
    if (!refused.empty()) return std::nullopt;
    const std::string path = SaveSystem::SavePath();
    SaveSystem::Inspection found = SaveSystem::Inspect(path);
    switch (found.state) {
    case SaveSystem::Inspection::State::Good: keepBackup(found.bytes); return found.record;
    case SaveSystem::Inspection::State::Missing:
        if (sayMissing) logError("Error with SaveFile not existing");
        return std::nullopt;
    case SaveSystem::Inspection::State::Unreadable:
        refused = "the save file cannot be read (" + found.reason + ")";
        logError("Cannot read the save file " + inQuotes(path) + ": " + found.reason +
                 "; it is left as it is and this session saves nothing");
        return std::nullopt;
    case SaveSystem::Inspection::State::Damaged: break;
    }
    std::string line = "The save file " + inQuotes(path) + " is damaged at byte " + std::to_string(found.offset) +
                       " (" + found.reason + ")";
    const std::string backup = SaveSystem::BackupPath();
    // The backup is read before the move, so both outcomes below can use it and its file calls
    // cannot overwrite the errno that is reported when the move fails.
    SaveSystem::Inspection kept = SaveSystem::Inspect(backup);
    const std::string aside = eng::moveAside(path);
    if (aside.empty()) {
        // The damaged file stays where it is, and so nothing may be written over it.
        refused = "the damaged save file cannot be moved aside";
        line += "; it cannot be moved aside (" + std::string(std::strerror(errno)) + "), so this session saves nothing";
        if (kept.record) line += " and goes on from the backup " + inQuotes(backup);
        logError(line);
        // Play goes on from the backup's values if there are any, although refused now stops every
        // save.
        return kept.record;
    }
    line += "; kept as " + inQuotes(aside);
    if (!kept.record) {
        using State = SaveSystem::Inspection::State;
        // A Good backup always has a record, so the last case left here is Unreadable, which gives
        // its own reason.
        line += ", and there is no good backup (" + inQuotes(backup) + ": " +
                (kept.state == State::Missing   ? std::string("none")
                 : kept.state == State::Damaged ? "damaged at byte " + std::to_string(kept.offset)
                                                : kept.reason) +
                "), so the game starts from its current values";
        logError(line);
        return std::nullopt;
    }
    // Writes the backup's own bytes rather than encoding its record again, so the library name in
    // it survives. A failure here leaves refused empty: the damaged file is already out of the
    // way, and a later save may write to the path.
    std::string why = eng::replaceFile(path, asText(kept.bytes));
    line += ", and the save is restored from the backup " + inQuotes(backup);
    if (!why.empty()) line += " (in memory only: " + why + ")";
    logError(line);
    return kept.record;
}

} // namespace

void SaveSystem::Bind(std::string dataDirectory, eng::Log* log) {
    boundDirectory = std::move(dataDirectory);
    boundLog = log;
    refused.clear();
}

std::string SaveSystem::SavePath() { return boundDirectory + "/tavrune.qsv"; }
std::string SaveSystem::BackupPath() { return boundDirectory + "/tavrune.qsv.backup"; }
const std::string& SaveSystem::refusal() { return refused; }

void SaveSystem::SavePlayer() {
    if (boundDirectory.empty()) {
        logError("Cannot save: no data directory is bound");
        return;
    }
    std::string path = SavePath();
    if (!refused.empty()) {
        const std::string line = "Not saving " + inQuotes(path) + ": " + refused + ", and it is kept as it is";
        if (boundLog)
            boundLog->warnOnce(line);
        else
            std::fprintf(stderr, "tavrune: %s\n", line.c_str());
        return;
    }
    // The constructor copies the registry as it stands at this moment.
    std::vector<uint8_t> bytes = save::encode(PlayerData());
    std::string why = eng::replaceFile(path, asText(bytes));
    if (!why.empty()) logError("Cannot save " + inQuotes(path) + ": " + why + "; the previous save is unchanged");
}

SaveSystem::Inspection SaveSystem::Inspect(const std::string& path) {
    Inspection result;
    std::string bytes, why;
    // Past the longest save, one byte more is enough for the decoder to say it is too long.
    if (!eng::readBoundedFile(path, save::kMaxFileBytes, bytes, why) && errno != EFBIG) {
        // errno still belongs to the failed read here. A file that does not exist returns with the
        // default state, Missing.
        if (errno == ENOENT) return result;
        result.state = Inspection::State::Unreadable;
        // Drops as many characters as the path plus two, the lead-in that names the file, since
        // the log lines quote the path themselves. The min keeps substr from throwing when the
        // text is shorter than that.
        result.reason = why.substr(std::min(why.size(), path.size() + 2));
        return result;
    }
    result.bytes.assign(bytes.begin(), bytes.end());
    save::Decoded decoded = save::decode(std::span<const uint8_t>(result.bytes.data(), result.bytes.size()));
    if (decoded.record) {
        result.state = Inspection::State::Good;
        result.record = decoded.record;
    } else {
        result.state = Inspection::State::Damaged;
        result.offset = decoded.offset;
        result.reason = decoded.reason;
    }
    return result;
}

std::optional<PlayerData> SaveSystem::LoadPlayer() { return load(true); }

void SaveSystem::LoadAtStart() {
    // Having no save is normal on a first start, so load is told not to report it; without a
    // record the registry keeps its values.
    if (std::optional<PlayerData> record = load(false)) record->Apply();
}

// The registry's bridge to the file. One reading serves all 27 fields: the file cannot change
// between them, and a damaged file is then reported and moved aside once.
void S_Instance::Save() { SaveSystem::SavePlayer(); }

void S_Instance::Load() {
    if (std::optional<PlayerData> record = SaveSystem::LoadPlayer()) record->Apply();
}
