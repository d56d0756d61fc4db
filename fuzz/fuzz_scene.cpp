// Scene and template files are bytes from outside: a scratch data folder holds the game's own
// templates, mixers and animation controllers, and each input is written into it as
// scenes/Fuzz.json and as templates/Fuzz.json. A fresh headless engine with the game's types
// loads the scene, then places the template. Neither may crash: a broken file comes back as
// the loader's error string (or the template's DataError), never as a fault.
//
// TAVRUNE_FUZZ_FRAMES=N also runs N frames after a scene that loaded, so the components'
// start and first updates see the odd values too.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "game/GameTypes.h"
#include "game/state/S_Instance.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch;
int framesAfterLoad = 0;

void removeScratch() {
    std::error_code ignored;
    if (!scratch.empty()) fs::remove_all(scratch, ignored);
}

void write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One folder per process under a common parent. A crashing input (and libFuzzer's own
    // child processes) end without atexit handlers, so each start also clears the folders of
    // processes that are gone.
    const fs::path parent = fs::temp_directory_path() / "tavrune-fuzz";
    fs::create_directories(parent);
    std::error_code ignored;
    for (const fs::directory_entry& e : fs::directory_iterator(parent, ignored)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (kill(static_cast<pid_t>(std::stol(name)), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ignored);
    }
    scratch = parent / std::to_string(getpid());
    fs::remove_all(scratch, ignored);
    std::atexit(removeScratch);

    const fs::path game = TAVRUNE_DATA_ROOT;
    fs::create_directories(scratch / "data" / "scenes");
    fs::create_directories(scratch / "save");
    // Templates are copied, as the input is written among them; the rest is only read.
    fs::copy(game / "templates", scratch / "data" / "templates", fs::copy_options::recursive);
    for (const char* folder : {"animations", "audio"})
        if (fs::exists(game / folder)) fs::create_directory_symlink(game / folder, scratch / "data" / folder);

    if (const char* frames = std::getenv("TAVRUNE_FUZZ_FRAMES")) framesAfterLoad = std::atoi(frames);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write(scratch / "data" / "scenes" / "Fuzz.json", data, size);
    write(scratch / "data" / "templates" / "Fuzz.json", data, size);

    // Every input starts from the same registry, as a fresh process would.
    S_Instance::Reset();
    eng::HeadlessBackend backend;
    eng::Engine engine(backend,
                       eng::EngineConfig{(scratch / "data").string(), TAVRUNE_ASSET_ROOT, (scratch / "save").string(), 1});
    registerGameTypes(engine);
    resolveStartingSkin(engine);

    std::string error = engine.loadSceneNow("Fuzz");
    if (error.empty())
        for (int i = 0; i < framesAfterLoad; ++i) engine.frame();

    try {
        const eng::Template& tmpl = engine.resources().templateNamed("Fuzz");
        engine.instantiate(tmpl, {0, 0, 0});  // logs and returns nullptr when it cannot be built
    } catch (const eng::DataError&) {
        // Not JSON, or not one object entry: refused, as it should be.
    }
    return 0;
}
