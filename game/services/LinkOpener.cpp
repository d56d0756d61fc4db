/*
 * Vets an address from the settings and hands it to the platform backend only when linkProblem()
 * has no objection. The rules live in that one function: isOpenableLink() asks whether its answer
 * is empty, and openSettingsLink() logs the answer as the reason for refusing. The overload
 * without settings takes them from the engine's Services and follows the same path.
 */
#include "game/services/LinkOpener.h"

#include <algorithm>
#include <cstring>
#include <cctype>

#include "engine/Engine.h"
#include "engine/platform/Backend.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"

std::string linkProblem(const std::string& url) {
    if (url.empty()) return "it is empty";
    // Spaces, control bytes and the characters a URL never holds unescaped ("<>\^`{|} and the
    // quote) are refused: whatever hands the address on must never see it split or quoted.
    for (size_t i = 0; i < url.size(); ++i) {
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and be
        // taken for a control character below.
        const auto c = static_cast<unsigned char>(url[i]);
        const std::string at = " at byte " + std::to_string(i + 1);
        if (c == ' ') return "it holds a space" + at + " (write it as %20)";
        if (c < ' ' || c == 0x7f) return "it holds a control character" + at;
        // strchr also finds the terminating zero, so a zero byte must already have been caught by
        // the control test above.
        if (std::strchr("\"<>\\^`{|}", c)) return std::string("it holds '") + char(c) + "'" + at + ", which an address must escape";
    }
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* scheme : {"http://", "https://"}) {
        std::string s(scheme);
        if (lower.rfind(s, 0) == 0) {
            size_t hostEnd = lower.find_first_of("/?#", s.size());
            if ((hostEnd == std::string::npos ? lower.size() : hostEnd) > s.size()) return {};
            return "it names no host after \"" + s + "\"";
        }
    }
    return "it is not an http or https address";
}

bool isOpenableLink(const std::string& url) { return linkProblem(url).empty(); }

bool openSettingsLink(eng::Engine& engine, const Settings& settings, const std::string& key) {
    const std::string* url = settings.find(key);
    if (!url) {
        engine.log().warning("link refused: no setting \"" + key + "\"");
        return false;
    }
    if (std::string problem = linkProblem(*url); !problem.empty()) {
        engine.log().warning("link refused: setting \"" + key + "\" is \"" + eng::excerpt(*url, 80) + "\": " + problem);
        return false;
    }
    engine.backend().openUrl(*url);
    return true;
}

bool openSettingsLink(eng::Engine& engine, const std::string& key) {
    if (Services* services = Services::of(engine)) return openSettingsLink(engine, services->settings(), key);
    engine.log().warning("link refused: no settings are set up for \"" + key + "\"");
    return false;
}
