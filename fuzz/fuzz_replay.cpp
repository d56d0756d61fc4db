// Replays are files a player may be handed by anyone. Any bytes must parse or be refused with
// a line-numbered reason; a parsed replay must write back as text that parses to the same
// text, and must play through the replay backend for its frames without fault.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/replay/Replay.h"
#include "engine/platform/replay/ReplayBackends.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    eng::Replay replay;
    std::string error;
    if (!replay.parse(text, error)) {
        if (error.empty() || error.find(": ") == std::string::npos || !replay.events.empty()) std::abort();
        return 0;
    }
    eng::Replay again;
    if (!again.parse(replay.text(), error) || again.text() != replay.text()) std::abort();
    eng::HeadlessBackend idle;
    eng::ReplayBackend player(idle, replay);
    const uint64_t frames = std::min<uint64_t>(replay.frames, 4096);
    for (uint64_t f = 0; f < frames; ++f) {
        eng::InputSample sample;
        double seconds = player.frameSeconds();
        player.pollInput(f, sample);
        if (!(seconds >= 0 && seconds <= 1) || sample.touchCount < 0 || sample.touchCount > eng::Replay::kMaxTouches)
            std::abort();
    }
    return 0;
}
