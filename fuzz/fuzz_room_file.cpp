// Room files are bytes from outside: each input is parsed as a room with the game's shared
// legend, turned into a template with the game's templates, built and checked against the
// chain as `tavrune rooms check` does. None of it may crash: a broken room comes back as a
// "file:line:column: message".
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "game/GameTypes.h"
#include "game/world/RoomCheck.h"

namespace fs = std::filesystem;

namespace {
fs::path scratch;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = fs::temp_directory_path() / ("tavrune-fuzz-room-" + std::to_string(getpid()));
    fs::create_directories(scratch / "N");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = scratch / "N" / "Fuzz.room";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::HeadlessBackend backend;
    eng::Engine engine(backend, eng::EngineConfig{TAVRUNE_DATA_ROOT, TAVRUNE_ASSET_ROOT, scratch.string(), 1});
    registerGameTypes(engine);
    checkRoom(engine, file.string());
    return 0;
}
