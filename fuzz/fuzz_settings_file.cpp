// The player's settings.json as the game reads it: from the disk, through the bounded reader,
// then applied over the defaults. Whatever the file holds, reading it must not crash, every
// problem must name the file and a line, each mode must stay one the services know, and the
// player's name must come out as valid UTF-8 within the cap.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/Scratch.h"
#include "game/services/PlayerNames.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = fuzz::makeScratch();
    const std::string path = (folder / "settings.json").string();
    fuzz::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    eng::Log log;
    Settings settings;
    settings.adMode = "local";
    settings.gameServicesMode = "local";
    settings.applyFile(path, log);
    for (const eng::Log::Line& line : log.lines())
        if (line.text.rfind("settings: " + path, 0) != 0 && line.text.rfind("settings: cannot read " + path, 0) != 0)
            std::abort();
    bool known = false;
    for (const char* mode : {"local", "unsupported", "fail-init", "fail-load", "fail-show"}) known |= settings.adMode == mode;
    if (!known || (settings.gameServicesMode != "local" && settings.gameServicesMode != "signed-out")) std::abort();
    if (!settings.profileName.empty()) {
        const std::string name = localPlayerName(settings);
        if (validUtf8(name) != name || cappedPlayerName(name) != name) std::abort();
    }
    return 0;
}
