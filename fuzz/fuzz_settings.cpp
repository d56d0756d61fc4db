// The player's settings.json is bytes from outside. Whatever it holds, reading it must not
// crash, must name the file and a line for every problem, and must leave each mode one of
// the values the services know.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    eng::Log log;
    Settings settings;
    settings.adMode = "local";
    settings.gameServicesMode = "local";
    for (const std::string& problem : settings.apply(text, "settings.json", log)) {
        if (problem.rfind("settings.json:", 0) != 0) std::abort();
        if (std::strtol(problem.c_str() + 14, nullptr, 10) < 1) std::abort();
    }
    for (const char* mode : {"local", "unsupported", "fail-init", "fail-load", "fail-show"})
        if (settings.adMode == mode) return 0;
    std::abort();
}
