// Opening a recording for playback, as `--replay FILE` does: the file from the disk, its
// fingerprint (the input follows a header with this build's, so the fuzzer gets past it), seed,
// scene and time scale, the save and settings it carries (laid out in a scratch directory and
// read back as the game would read them), and its events and digest. Any bytes must open or be
// refused in one line that names the file; what opens must hold a save and settings the game
// reads without fault.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/Scratch.h"
#include "game/replay/Replays.h"
#include "game/services/Settings.h"
#include "game/state/SaveSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = fuzz::makeScratch();
    static const std::string header = "tavrune-replay 1\nfingerprint " + replayFingerprint() + "\n";
    const std::string path = (folder / "session.replay").string();
    fuzz::writeFile(path, header + std::string(reinterpret_cast<const char*>(data), size));
    ReplayPlayback playback;
    const std::string why = playback.open(path);
    if (!why.empty()) {
        if (why.rfind(path, 0) != 0 || why.find('\n') != std::string::npos) std::abort();
        if (playback.edited() && !playback.replay().hasDigest) std::abort();
        return 0;
    }
    const std::filesystem::path scratch = playback.dataDir();
    SaveSystem::Inspection saved = SaveSystem::Inspect((scratch / "tavrune.qsv").string());
    if (saved.state == SaveSystem::Inspection::State::Unreadable) std::abort();
    eng::Log log;
    Settings settings;
    settings.applyFile((scratch / "settings.json").string(), log);
    return 0;
}
