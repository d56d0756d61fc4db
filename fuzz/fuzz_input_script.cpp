// Headless input scripts come from files given on the command line. Any bytes must parse or
// be refused with a line-numbered reason, and a parsed script must answer for any frame.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    eng::InputScript script;
    std::string error;
    if (!script.parse(text, error)) {
        // A refusal names the line: "LINE: reason".
        if (error.empty() || error.find(": ") == std::string::npos) std::abort();
        return 0;
    }
    for (uint64_t frame = 0; frame < 64; ++frame) script.at(frame);
    script.at(UINT64_MAX);
    return 0;
}
