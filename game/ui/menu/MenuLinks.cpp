/*
 * Looks up a menu link by key in the settings, tests the address and hands it to the platform's
 * browser. Each refusal logs a warning and returns false.
 */
#include "game/ui/menu/MenuLinks.h"

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"

namespace MenuLinks {

bool acceptable(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.size() > 2048) return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the
    // control-character test.
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f || ch == '"' || ch == '\\') return false;
    return true;
}

bool open(eng::Engine& engine, const std::string& key) {
    std::string url;
    try {
        const nlohmann::json links = engine.resources().readJson("links.json");
        auto it = links.find(key);
        if (it == links.end() || !it->is_string()) {
            engine.log().warning("data/links.json: no address for \"" + key + "\"; nothing opened");
            return false;
        }
        url = it->get<std::string>();
    } catch (const eng::DataError& e) {
        engine.log().warning(std::string(e.what()) + "; link \"" + key + "\" not opened");
        return false;
    }
    if (!acceptable(url)) {
        engine.log().warning("data/links.json: \"" + key + "\" is not an http(s) address; nothing opened");
        return false;
    }
    engine.backend().openUrl(url);
    return true;
}

} // namespace MenuLinks
