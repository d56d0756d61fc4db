// The tavrune command: a window to play in, or a headless run for tests and bots.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/replay/ReplayBackends.h"
#include "game/CommandLine.h"
#include "game/GamePaths.h"
#include "game/Boot.h"
#include "game/DataDirectory.h"
#include "engine/data/BoundedFile.h"
#include "engine/platform/replay/ReplayWriter.h"
#include "game/state/SaveSystem.h"
#include "game/ui/SaveNotice.h"
#include "game/GameTypes.h"
#include "game/state/SaveCommand.h"
#include "game/RoomsCommand.h"
#include "game/replay/Replays.h"
#include "game/bot/Bot.h"
#include "game/state/Run.h"
#include "game/state/S_Instance.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/ScoresCommand.h"
#include "game/services/Services.h"
#include "game/state/StateDump.h"
#ifdef TAVRUNE_HAS_SDL
#include "engine/platform/sdl/SdlBackend.h"
#endif
#ifdef __EMSCRIPTEN__
#include "game/web/BrowserLoop.h"
#endif

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "tavrune: %s\n", message.c_str());
    return code;
}

// A benchmark that starts the game passes a pipe in TAVRUNE_FIRST_FRAME_FD and is told when
// the first frame (the first scene's) has been drawn and shown. Only a pipe is written to:
// a number naming a descriptor that was closed when the game started may by the first frame
// be the display's socket, and a stray byte there corrupts its stream and hangs the game.
class FirstFrameSignal {
public:
    // Looks at the descriptor now, before the window opens any of its own.
    FirstFrameSignal() {
        const char* env = std::getenv("TAVRUNE_FIRST_FRAME_FD");
        if (!env || !*env) return;
        char* end = nullptr;
        long fd = std::strtol(env, &end, 10);
        if (*end == '\0' && fd >= 0 && fd <= 1 << 20 && isPipe(static_cast<int>(fd))) fd_ = static_cast<int>(fd);
    }
    // Writes the one byte, the first time only.
    void send() {
        if (fd_ < 0) return;
        if (isPipe(fd_) && ::write(fd_, "1", 1) == 1) ::close(fd_);
        fd_ = -1;
    }

private:
    static bool isPipe(int fd) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
    }
    int fd_ = -1;
};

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
    FirstFrameSignal firstFrame;
    ReplayPlayback playback;
    if (options.replay) {
        if (std::string why = playback.open(*options.replay); !why.empty()) return fail(playback.edited() ? 1 : 2, why);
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
    // Nothing is read or written in the data directory before this process holds it.
    if (std::string why = holdDataDirectory(dataDir); !why.empty()) {
#ifdef TAVRUNE_HAS_SDL
        if (!options.headless) eng::SdlBackend::showError(why);
#endif
        return fail(1, why);
    }

    uint64_t seed = options.seed ? *options.seed : options.headless ? 1 : std::random_device{}();
    eng::ReplayWriter recording;
    std::unique_ptr<BotBackend> botInput = options.bot ? std::make_unique<BotBackend>(*backend) : nullptr;
    eng::Backend& played = botInput ? static_cast<eng::Backend&>(*botInput) : *backend;
    std::unique_ptr<eng::Backend> front;
    if (options.replay)
        front = std::make_unique<eng::ReplayBackend>(played, playback.replay());
    else
        front = std::make_unique<eng::RecordingBackend>(played, recording);
    eng::Engine engine(*front, eng::EngineConfig{gamePaths().data, gamePaths().assets, dataDir, seed});
    engine.log().echoToStderr(options.verbose || !options.headless ? eng::Log::Level::Info : eng::Log::Level::Warning);
    if (options.logFile) {
        std::FILE* logFile = eng::openForAppend(dataDir + "/tavrune.log", error);
        if (!logFile) return fail(1, "cannot write the log: " + error);
        engine.log().appendTo(logFile);
    }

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
    if (options.timeScale) Run::SetTimeScale(*options.timeScale);
    // Whatever the first scene, the player's progress is in the registry before it starts,
    // so that a save from any scene keeps it.
    SaveSystem::LoadAtStart();
    const BestScores bestBefore{S_Instance::bestScore, S_Instance::bestScorePro};
    if (!options.replay) {
        recoverRecordings(dataDir, engine.log());
        eng::Replay header;
        beginRecording(header, dataDir, seed, options.scene, options.timeScale);
        if (std::string why = startRecording(recording, header, dataDir); !why.empty())
            engine.log().warning("this session is not recorded: " + why);
    }
    error = bootGame(engine, options.scene);
    if (!error.empty()) return fail(1, error);
    createGameServicesStartup(engine);
    if (!SaveSystem::refusal().empty()) showSaveRefusal(engine, SaveSystem::refusal());

    std::optional<Bot> bot;
    if (botInput)
        botInput->attach(bot.emplace(engine, *options.bot,
                                     options.botPolicy == "lookahead" ? BotPolicy::LookAhead : BotPolicy::Random));
    // The session's end: the state it ended in (what a recording's digest holds, taken before
    // anything below can touch it), the score reports still on their way written, and the
    // recording closed.
    auto finish = [&] {
        const uint64_t ended = eng::Replay::digest(dumpState(engine));
        finishGameServices(engine);
        if (!options.replay)
            storeRecording(recording, ended, dataDir, bestBefore, {S_Instance::bestScore, S_Instance::bestScorePro},
                           engine.log());
        return ended;
    };
#ifdef __EMSCRIPTEN__
    // A page's session is never exited: what it recorded is written out at the end of every
    // run (and when the page goes away), and the next start closes it as an unfinished one.
    if (!options.headless && !bot)
        runInBrowser({&engine, [&] { engine.frame(); }, options.replay ? std::function<void()>() : flushRecording});
#endif
    while (!engine.quitRequested() && (!options.frames || engine.framesDone() < *options.frames)) {
        engine.frame();
        if (bot)
            if (std::vector<std::string> broken = bot->check(); !broken.empty()) {
                finish();
                return fail(3, "bot: " + broken.front());
            }
        if (engine.framesDone() == 1) firstFrame.send();
    }

    const uint64_t ended = finish();
    if (bot) bot->finish();
    if (bot) std::fprintf(stderr, "tavrune: bot: %s\n", bot->summary().c_str());
    if (options.dumpState) std::printf("%s\n", dumpState(engine).c_str());
    const eng::Replay& recorded = playback.replay();
    if (options.replay && recorded.hasDigest && engine.framesDone() == recorded.frames &&
        ended != recorded.recordedState)
        return fail(1, *options.replay + ": the game no longer ends where the recorded session did (another build "
                                          "or data, or an edited recording)");
    return 0;
}
