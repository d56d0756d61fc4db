#pragma once
// The game's settings outside the code: identifiers at the two outside services, the four
// outside links, the local profile's name, and which behaviour the local services play.
//
// Read once at start-up: first data/settings.json (the studio's defaults), then settings.json
// in the player's data directory, whose keys override those. A file is read as outside
// input: a regular file of at most kMaxFileBytes (a pipe or a device is refused at once).
// The profile name is cut to the player-name cap where it is used (localPlayerName). A file that is not JSON is
// ignored whole; a key that is unknown or of the wrong type, or a mode that is not one of the
// listed ones, is ignored alone. Each gives one log line naming the file, the line and the
// key, and every value not overridden keeps the one it had.
#include <cstddef>
#include <string>
#include <vector>

namespace eng {
class Log;
}

struct Settings {
    // A settings file is a few lines; anything much larger is not one.
    static constexpr size_t kMaxFileBytes = 64 << 10;

    std::string adGameId;
    std::string adServiceName;  // the ad service's product name, as its log lines say it
    std::string adMode;         // "local", "unsupported", "fail-init", "fail-load", "fail-show"
    std::string leaderboardNormal;
    std::string leaderboardPro;
    std::string gameServicesMode;  // "local", "signed-out" or "online"
    std::string boardsAddress;     // the online score service, "http://HOST:PORT"
    std::string profileName;       // empty: the system user's name
    std::string linkBugReport;
    std::string linkStorePage;
    std::string linkStudioChannel;
    std::string linkCreditChannel;

    // The value of a string key by its name in the file; nullptr for an unknown key.
    const std::string* find(const std::string& key) const;

    // Applies the keys of a settings file's text; `file` names it in messages. Returns the
    // problems found, each already written to `log` as a warning.
    std::vector<std::string> apply(const std::string& text, const std::string& file, eng::Log& log);
    // Applies the file at `path` when it exists; a file that cannot be read is logged.
    void applyFile(const std::string& path, eng::Log& log);

    // The defaults under `dataRoot`, then the player's overrides in `dataDir`.
    static Settings load(const std::string& dataRoot, const std::string& dataDir, eng::Log& log);
};
