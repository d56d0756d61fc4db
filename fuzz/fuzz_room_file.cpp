// Room files are bytes from outside: each input is parsed as a room with the game's shared
// legend, turned into a template with the game's templates, built and checked against the
// chain as `tavrune rooms check` does. None of it may crash: a broken room comes back as a
// "file:line:column: message".
//
// A check only reads: the room is built and freed without waking anything, and its template
// is not kept. So one engine serves many inputs, keeping what a `rooms check` over many files
// keeps (the legend, the templates read).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/ReusedEngine.h"
#include "fuzz/Scratch.h"
#include "game/world/RoomCheck.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch;
std::unique_ptr<fuzz::ReusedEngine> engines;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = fuzz::makeScratch();
    fs::create_directories(scratch / "N");
    engines = std::make_unique<fuzz::ReusedEngine>(
        eng::EngineConfig{TAVRUNE_DATA_ROOT, TAVRUNE_ASSET_ROOT, scratch.string(), 1});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = scratch / "N" / "Fuzz.room";
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    checkRoom(engines->next(), file.string());
    return 0;
}
