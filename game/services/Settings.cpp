/*
 * Fills the fields of Settings from JSON text, driven by one table that pairs each key's name with
 * the member it sets and the values it may take. load() starts from empty strings and applies two
 * files in turn, the later one winning key by key. applyFile() reads a file under the size cap and
 * hands its text to apply(), which parses, checks and assigns. find() looks keys up in the same
 * table, so a row added there serves both the files and lookups by name.
 */
#include "game/services/Settings.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/BoundedFile.h"

namespace {

struct Key {
    const char* name;
    std::string Settings::*field;
    std::vector<std::string> allowed;  // empty: any string
};

// The array size must equal the number of rows: extra elements would have a null name, which the
// string comparisons in find() and apply() cannot take.
const std::array<Key, 12>& keys() {
    static const std::array<Key, 12> k{{
        {"adGameId", &Settings::adGameId, {}},
        {"adServiceName", &Settings::adServiceName, {}},
        {"adMode", &Settings::adMode, {"local", "unsupported", "fail-init", "fail-load", "fail-show"}},
        {"leaderboardNormal", &Settings::leaderboardNormal, {}},
        {"leaderboardPro", &Settings::leaderboardPro, {}},
        {"gameServicesMode", &Settings::gameServicesMode, {"local", "signed-out", "online"}},
        {"boardsAddress", &Settings::boardsAddress, {}},
        {"profileName", &Settings::profileName, {}},
        {"linkBugReport", &Settings::linkBugReport, {}},
        {"linkStorePage", &Settings::linkStorePage, {}},
        {"linkStudioChannel", &Settings::linkStudioChannel, {}},
        {"linkCreditChannel", &Settings::linkCreditChannel, {}},
    }};
    return k;
}

int lineAt(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The line where `key` is written as a key. JSON keys are quoted and followed by a colon; the
// first such place is the one the parser kept only when keys repeat, which is rare enough.
int lineOfKey(const std::string& text, const std::string& key) {
    std::string quoted = nlohmann::json(key).dump();
    for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
        // The same text used as a value is followed by a comma or a brace, not a colon, and is
        // passed over.
        size_t after = text.find_first_not_of(" \t\r\n", at + quoted.size());
        if (after != std::string::npos && text[after] == ':') return lineAt(text, at);
    }
    return 1;
}

} // namespace

const std::string* Settings::find(const std::string& key) const {
    for (const Key& k : keys())
        if (key == k.name) return &(this->*k.field);
    return nullptr;
}

std::vector<std::string> Settings::apply(const std::string& text, const std::string& file, eng::Log& log) {
    std::vector<std::string> problems;
    auto problem = [&](int line, const std::string& what) {
        problems.push_back(file + ":" + std::to_string(line) + ": " + what + "; the other settings stand");
        log.warning("settings: " + problems.back());
    };

    nlohmann::json j;
    try {
        // The arguments are no callback, exceptions on, and comments allowed in the file.
        j = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and lineAt() from 0. Subtracting from a 0 would wrap
        // round to a huge offset, which lineAt() would clamp to the end of the text.
        problem(lineAt(text, e.byte > 0 ? e.byte - 1 : 0), "not a JSON file, ignored whole");
        return problems;
    } catch (const nlohmann::json::exception& e) {
        // A number beyond what a double holds is refused outside the parser, with no place.
        problem(1, std::string("not a JSON file this game can read (") + e.what() + "), ignored whole");
        return problems;
    }
    if (!j.is_object()) {
        problem(1, "expected an object of settings, ignored whole");
        return problems;
    }
    // The parsed object is sorted by key, so problems come out in key order, not in the order of
    // the file.
    for (auto& item : j.items()) {
        const std::string& name = item.key();
        const nlohmann::json& value = item.value();
        auto it = std::find_if(keys().begin(), keys().end(), [&](const Key& k) { return name == k.name; });
        if (it == keys().end()) {
            problem(lineOfKey(text, name), "unknown key \"" + name + "\" ignored");
        } else if (!value.is_string()) {
            // The type is tested before the allowed values because get<std::string>() throws on
            // anything but a string.
            problem(lineOfKey(text, name), "key \"" + name + "\" must be a string, ignored");
        } else if (!it->allowed.empty() &&
                   std::find(it->allowed.begin(), it->allowed.end(), value.get<std::string>()) == it->allowed.end()) {
            std::string options;
            for (const std::string& a : it->allowed) options += (options.empty() ? "\"" : ", \"") + a + "\"";
            problem(lineOfKey(text, name), "key \"" + name + "\" must be one of " + options + ", ignored");
        } else {
            // An empty string counts as a value: in the second file it clears what the first one
            // set. For the two mode keys it is not in the list, so it is refused above.
            this->*(it->field) = value.get<std::string>();
        }
    }
    return problems;
}

void Settings::applyFile(const std::string& path, eng::Log& log) {
    std::string text, why;
    if (!eng::readBoundedFile(path, kMaxFileBytes, text, why)) {
        // A file that does not exist is normal and passes silently. errno has to be tested before
        // any other call can change it.
        if (errno != ENOENT) log.warning("settings: cannot read " + why + "; the other settings stand");
        return;
    }
    apply(text, path, log);
}

Settings Settings::load(const std::string& dataRoot, const std::string& dataDir, eng::Log& log) {
    // A key that neither file sets stays empty, the modes included.
    Settings s;
    s.applyFile(dataRoot + "/settings.json", log);
    s.applyFile(dataDir + "/settings.json", log);
    return s;
}
