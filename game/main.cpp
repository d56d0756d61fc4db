// The tavrune command: a window to play in, or a headless run for tests and bots.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/replay/ReplayBackends.h"
#include "game/CommandLine.h"
#include "game/GamePaths.h"
#include "game/Boot.h"
#include "game/GameTypes.h"
#include "game/state/SaveCommand.h"
#include "game/RoomsCommand.h"
#include "game/replay/Replays.h"
#include "game/bot/Bot.h"
#include "game/state/S_Instance.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/ScoresCommand.h"
#include "game/services/Services.h"
#include "game/state/StateDump.h"
#ifdef TAVRUNE_HAS_SDL
#include "engine/platform/sdl/SdlBackend.h"
#endif

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "tavrune: %s\n", message.c_str());
    return code;
}

std::string userDataDir() {
#ifdef TAVRUNE_HAS_SDL
    return eng::SdlBackend::userDataDir();
#else
    return eng::HeadlessBackend().defaultDataDir();
#endif
}
} // namespace

int main(int argc, char** argv) {
    if (std::optional<int> code = runSaveCommand(std::vector<std::string>(argv + 1, argv + argc), userDataDir))
        return *code;
    if (std::optional<int> code = runRoomsCommand(std::vector<std::string>(argv + 1, argv + argc))) return *code;
    if (std::optional<int> code = runScoresCommand(std::vector<std::string>(argv + 1, argv + argc), userDataDir))
        return *code;
    Options options;
    std::string error;
    switch (parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    case ParseResult::Help: std::fputs(kUsage, stdout); return 0;
    case ParseResult::Error: return fail(2, error);
    case ParseResult::Run: break;
    }
    ReplayPlayback playback;
    if (options.replay) {
        if (std::string why = playback.open(*options.replay); !why.empty()) return fail(2, why);
        options.seed = playback.seed();
        options.scene = playback.scene();
        options.timeScale = playback.timeScale();
        options.dataDir = playback.dataDir();
        options.frames = std::min(options.frames.value_or(UINT64_MAX), playback.replay().frames);
    }

    std::unique_ptr<eng::Backend> backend;
    if (options.headless) {
        auto headless = std::make_unique<eng::HeadlessBackend>(options.dt.value_or(1.0 / 30.0));
        if (options.input && !headless->script().load(*options.input, error)) return fail(2, error);
        backend = std::move(headless);
    } else {
#ifdef TAVRUNE_HAS_SDL
        try {
            backend = std::make_unique<eng::SdlBackend>(eng::SdlBackendOptions{"Tavrune", kFont, true});
        } catch (const std::exception& e) {
            return fail(1, std::string("cannot open the window: ") + e.what());
        }
#else
        return fail(1, "this build has no window; use --headless");
#endif
    }

    std::string dataDir;
    if (options.dataDir)
        dataDir = *options.dataDir;
    else if (const char* env = std::getenv("TAVRUNE_DATA_DIR"); env && *env)
        dataDir = env;
    else
        dataDir = backend->defaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir)) return fail(2, "cannot use data directory \"" + dataDir + "\"");

    uint64_t seed = options.seed ? *options.seed : options.headless ? 1 : std::random_device{}();
    eng::Replay recording;
    if (!options.replay) beginRecording(recording, dataDir, seed, options.scene, options.timeScale);
    const BestScores bestBefore = savedBestScores(dataDir);
    std::unique_ptr<BotBackend> botInput = options.bot ? std::make_unique<BotBackend>(*backend) : nullptr;
    eng::Backend& played = botInput ? static_cast<eng::Backend&>(*botInput) : *backend;
    std::unique_ptr<eng::Backend> front;
    if (options.replay)
        front = std::make_unique<eng::ReplayBackend>(played, playback.replay());
    else
        front = std::make_unique<eng::RecordingBackend>(played, recording);
    eng::Engine engine(*front, eng::EngineConfig{gamePaths().data, gamePaths().assets, dataDir, seed});
    engine.log().echoToStderr(options.verbose || !options.headless ? eng::Log::Level::Info : eng::Log::Level::Warning);
    if (options.logFile && !engine.log().appendToFile(dataDir + "/tavrune.log"))
        return fail(2, "cannot write " + dataDir + "/tavrune.log");

    Services services(engine, Settings::load(gamePaths().data, dataDir, engine.log()));
    if (!options.replay) services.goOnline(recording);
    registerGameTypes(engine);
    resolveStartingSkin(engine);
    // The mixer every sound plays through; a broken file is said now, not at the first sound.
    try {
        engine.resources().mixer("Master");
    } catch (const std::exception& e) {
        return fail(1, std::string("cannot load the audio mixer: ") + e.what());
    }
    if (options.timeScale) S_Instance::StockedTimeScale = *options.timeScale;
    error = bootGame(engine, options.scene);
    if (!error.empty()) return fail(1, error);
    createGameServicesStartup(engine);

    // A benchmark that starts the game passes a pipe here and is told when the first frame
    // (the first scene's) has been drawn and shown.
    const char* firstFrameFd = std::getenv("TAVRUNE_FIRST_FRAME_FD");
    std::optional<Bot> bot;
    if (botInput)
        botInput->attach(bot.emplace(engine, *options.bot,
                                     options.botPolicy == "lookahead" ? BotPolicy::LookAhead : BotPolicy::Random));
    while (!engine.quitRequested() && (!options.frames || engine.framesDone() < *options.frames)) {
        engine.frame();
        if (bot)
            if (std::vector<std::string> broken = bot->check(); !broken.empty()) return fail(3, "bot: " + broken.front());
        if (firstFrameFd && engine.framesDone() == 1 && ::write(std::atoi(firstFrameFd), "1", 1) < 0) firstFrameFd = nullptr;
    }

    if (!options.replay)
        storeRecording(recording, dataDir, bestBefore, {S_Instance::bestScore, S_Instance::bestScorePro}, engine.log());
    if (bot) bot->finish();
    if (bot) std::fprintf(stderr, "tavrune: bot: %s\n", bot->summary().c_str());
    if (options.dumpState) std::printf("%s\n", dumpState(engine).c_str());
    return 0;
}
