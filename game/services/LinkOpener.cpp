#include "game/services/LinkOpener.h"

#include <algorithm>
#include <cstring>
#include <cctype>

#include "engine/Engine.h"
#include "engine/platform/Backend.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"

bool isOpenableLink(const std::string& url) {
    // Spaces, control bytes and the characters a URL never holds unescaped ("<>\^`{|} and the
    // quote) are refused: whatever hands the address on must never see it split or quoted.
    auto bad = [](unsigned char c) { return c <= ' ' || c == 0x7f || std::strchr("\"<>\\^`{|}", c) != nullptr; };
    if (std::any_of(url.begin(), url.end(), bad)) return false;
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* scheme : {"http://", "https://"}) {
        std::string s(scheme);
        if (lower.rfind(s, 0) == 0) {
            size_t hostEnd = lower.find_first_of("/?#", s.size());
            return (hostEnd == std::string::npos ? lower.size() : hostEnd) > s.size();
        }
    }
    return false;
}

bool openSettingsLink(eng::Engine& engine, const Settings& settings, const std::string& key) {
    const std::string* url = settings.find(key);
    if (!url) {
        engine.log().warning("link refused: no setting \"" + key + "\"");
        return false;
    }
    if (!isOpenableLink(*url)) {
        engine.log().warning("link refused: setting \"" + key + "\" is \"" + *url +
                             "\", which is not an http or https address");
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
