// Scene and template files are bytes from outside: a scratch data folder holds the game's own
// templates, mixers and animation controllers, and each input is written into it as
// scenes/Fuzz.json and as templates/Fuzz.json. A headless engine with the game's types loads
// the scene, then places the template. Neither may crash: a broken file comes back as the
// loader's error string (or the template's DataError), never as a fault.
//
// The engine is built once and kept while inputs leave it as a fresh one would be: each input
// starts from a reset registry, with the Fuzz template read again, and ends by loading an empty
// scene. An input that leaves anything else behind (an object kept across loads, a scene load
// asked for) gets the next input a new engine (see ReusedEngine.h).
//
// TAVRUNE_FUZZ_FRAMES=N also runs N frames after a scene that loaded, so the components'
// start and first updates see the odd values too; each input then gets a new engine.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "fuzz/ReusedEngine.h"
#include "fuzz/Scratch.h"
#include "game/GameTypes.h"
#include "game/state/S_Instance.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch;
int framesAfterLoad = 0;
std::unique_ptr<fuzz::ReusedEngine> engines;

// Whether the engine is back where a new one starts, once the empty scene is loaded.
bool leftAsNew(eng::Engine& engine) {
    return engine.roots().empty() && !engine.scenes().pending() && engine.time().timeScale() == 1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = fuzz::makeScratch();
    const fs::path game = TAVRUNE_DATA_ROOT;
    fs::create_directories(scratch / "data" / "scenes");
    fs::create_directories(scratch / "save");
    fuzz::writeFile(scratch / "data" / "scenes" / "Empty.json", R"({"objects": []})");
    // Templates are copied, as the input is written among them; the rest is only read.
    fs::copy(game / "templates", scratch / "data" / "templates", fs::copy_options::recursive);
    for (const char* folder : {"animations", "audio"})
        if (fs::exists(game / folder)) fs::create_directory_symlink(game / folder, scratch / "data" / folder);

    if (const char* frames = std::getenv("TAVRUNE_FUZZ_FRAMES")) framesAfterLoad = std::atoi(frames);
    engines = std::make_unique<fuzz::ReusedEngine>(
        eng::EngineConfig{(scratch / "data").string(), TAVRUNE_ASSET_ROOT, (scratch / "save").string(), 1});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(scratch / "data" / "scenes" / "Fuzz.json", input);
    fuzz::writeFile(scratch / "data" / "templates" / "Fuzz.json", input);

    if (framesAfterLoad > 0) engines->drop();
    eng::Engine& engine = engines->next();
    // Every input starts from the same registry, as a fresh process would.
    S_Instance::Reset();
    resolveStartingSkin(engine);
    engine.forgetTemplate("Fuzz");
    engine.setVSyncCount(1);
    engine.setTargetFrameRate(60);
    engine.random().reseed(engine.config().seed);

    std::string error = engine.loadSceneNow("Fuzz");
    if (error.empty())
        for (int i = 0; i < framesAfterLoad; ++i) engine.frame();

    try {
        const eng::Template& tmpl = engine.resources().templateNamed("Fuzz");
        engine.instantiate(tmpl, {0, 0, 0});  // logs and returns nullptr when it cannot be built
    } catch (const eng::DataError&) {
        // Not JSON, or not one object entry: refused, as it should be.
    }

    if (!engine.loadSceneNow("Empty").empty() || !leftAsNew(engine)) engines->drop();
    return 0;
}
