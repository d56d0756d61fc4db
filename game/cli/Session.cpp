#include "game/cli/Session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/BoundedFile.h"
#include "engine/data/Resources.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/replay/ReplayBackends.h"
#include "engine/platform/replay/ReplayWriter.h"
#include "game/Boot.h"
#include "game/DataDirectory.h"
#include "game/GamePaths.h"
#include "game/GameTypes.h"
#include "game/bot/Bot.h"
#include "game/replay/Replays.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/Services.h"
#include "game/state/Run.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveSystem.h"
#include "game/state/StateDump.h"
#include "game/ui/SaveNotice.h"
#ifdef __EMSCRIPTEN__
#include "game/web/BrowserLoop.h"
#endif

namespace {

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

// Sends the byte as soon as the first frame is shown, before it is paced: after the first frame
// of a frame rate the window waits a whole period, and that wait is not part of the start.
class SignalOnFirstPresent : public eng::ForwardingBackend {
public:
    SignalOnFirstPresent(eng::Backend& inner, FirstFrameSignal& signal) : ForwardingBackend(inner), signal_(signal) {}
    void present(const eng::DrawList& list) override {
        inner_.present(list);
        signal_.send();
    }

private:
    FirstFrameSignal& signal_;
};

} // namespace

// What a session holds, in the order it is made; it goes in the reverse order.
struct Session::Parts {
    Parts(Options o, WindowOpener w) : options(std::move(o)), window(std::move(w)) {}

    Options options;
    WindowOpener window;
    FirstFrameSignal firstFrame;
    ReplayPlayback playback;
    std::unique_ptr<eng::Backend> backend;
    std::unique_ptr<eng::Backend> shown;  // the backend, telling the benchmark of the first frame shown
    std::string dataDir;
    uint64_t seed = 0;
    eng::ReplayWriter recording;
    std::unique_ptr<BotBackend> botInput;
    std::unique_ptr<eng::Backend> front;  // what the engine reads: the recording's, or the recorder
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<Services> services;
    BestScores bestBefore;
    std::optional<Bot> bot;
    std::string broken;  // the bot check that failed, empty while none has

    bool over() const {
        return !broken.empty() || engine->quitRequested() ||
               (options.frames && engine->framesDone() >= *options.frames);
    }

    // The state the session ended in (what a recording's digest holds, taken before anything
    // below can touch it), the score reports still on their way written, and the recording
    // closed.
    uint64_t end() {
        const uint64_t ended = eng::Replay::digest(dumpState(*engine));
        finishGameServices(*engine);
        if (!options.replay)
            storeRecording(recording, ended, dataDir, bestBefore, {S_Instance::bestScore, S_Instance::bestScorePro},
                           engine->log());
        return ended;
    }
};

Session::Session(Options options, WindowOpener window)
    : parts_(std::make_unique<Parts>(std::move(options), std::move(window))) {}

Session::~Session() {
    parts_.reset();
    if (bound_) SaveSystem::Bind("", nullptr);
}

eng::Engine& Session::engine() { return *parts_->engine; }

std::optional<int> Session::start() {
    Parts& p = *parts_;
    Options& options = p.options;
    std::string error;
    if (options.replay) {
        if (std::string why = p.playback.open(*options.replay); !why.empty())
            return exitWith(p.playback.edited() ? 1 : 2, why);
        options.seed = p.playback.seed();
        options.scene = p.playback.scene();
        options.timeScale = p.playback.timeScale();
        options.dataDir = p.playback.dataDir();
        options.frames = std::min(options.frames.value_or(UINT64_MAX), p.playback.replay().frames);
    }

    if (options.headless) {
        auto headless = std::make_unique<eng::HeadlessBackend>(options.dt.value_or(1.0 / 30.0));
        if (options.input && !headless->script().load(*options.input, error)) return exitWith(2, error);
        p.backend = std::move(headless);
    } else {
        if (!p.window.open) return exitWith(1, "this build has no window; use --headless");
        try {
            p.backend = p.window.open();
        } catch (const std::exception& e) {
            return exitWith(1, std::string("cannot open the window: ") + e.what());
        }
    }

    p.dataDir = chooseDataDirectory(options.dataDir, [&] { return p.backend->defaultDataDir(); });
    // Nothing is read or written in the data directory before this process holds it.
    if (std::string why = holdDataDirectory(p.dataDir); !why.empty()) {
        if (!options.headless && p.window.showError) p.window.showError(why);
        return exitWith(1, why);
    }

    p.seed = options.seed ? *options.seed : options.headless ? 1 : std::random_device{}();
    p.shown = std::make_unique<SignalOnFirstPresent>(*p.backend, p.firstFrame);
    if (options.bot) p.botInput = std::make_unique<BotBackend>(*p.shown);
    eng::Backend& played = p.botInput ? static_cast<eng::Backend&>(*p.botInput) : *p.shown;
    if (options.replay)
        p.front = std::make_unique<eng::ReplayBackend>(played, p.playback.replay());
    else
        p.front = std::make_unique<eng::RecordingBackend>(played, p.recording);
    p.engine = std::make_unique<eng::Engine>(
        *p.front, eng::EngineConfig{gamePaths().data, gamePaths().assets, p.dataDir, p.seed});
    eng::Engine& engine = *p.engine;
    engine.log().echoToStderr(options.verbose || !options.headless ? eng::Log::Level::Info : eng::Log::Level::Warning);
    if (options.logFile) {
        std::FILE* logFile = eng::openForAppend(p.dataDir + "/tavrune.log", error);
        if (!logFile) return exitWith(1, "cannot write the log: " + error);
        engine.log().appendTo(logFile);
    }

    p.services = std::make_unique<Services>(engine, Settings::load(gamePaths().data, p.dataDir, engine.log()));
    if (!options.replay) p.services->goOnline(p.recording);
    registerGameTypes(engine);
    SaveSystem::Bind(p.dataDir, &engine.log());
    bound_ = true;
    resolveStartingSkin(engine);
    // The mixer every sound plays through; a broken file is said now, not at the first sound.
    try {
        engine.resources().mixer("Master");
    } catch (const std::exception& e) {
        return exitWith(1, std::string("cannot load the audio mixer: ") + e.what());
    }
    if (options.timeScale) Run::SetTimeScale(*options.timeScale);
    // Whatever the first scene, the player's progress is in the registry before it starts,
    // so that a save from any scene keeps it.
    SaveSystem::LoadAtStart();
    p.bestBefore = {S_Instance::bestScore, S_Instance::bestScorePro};
    if (!options.replay) {
        recoverRecordings(p.dataDir, engine.log());
        eng::Replay header;
        beginRecording(header, p.dataDir, p.seed, options.scene, options.timeScale);
        if (std::string why = startRecording(p.recording, header, p.dataDir); !why.empty())
            engine.log().warning("this session is not recorded: " + why);
    }
    error = bootGame(engine, options.scene);
    if (!error.empty()) return exitWith(1, error);
    createGameServicesStartup(engine);
    if (!SaveSystem::refusal().empty()) showSaveRefusal(engine, SaveSystem::refusal());

    if (p.botInput)
        p.botInput->attach(p.bot.emplace(engine, *options.bot,
                                         options.botPolicy == "lookahead" ? BotPolicy::LookAhead : BotPolicy::Random));
    return std::nullopt;
}

bool Session::step() {
    Parts& p = *parts_;
    if (p.over()) return false;
    p.engine->frame();
    if (p.bot)
        if (std::vector<std::string> broken = p.bot->check(); !broken.empty()) {
            p.broken = broken.front();
            return false;
        }
    // Headless nothing is shown: the first frame done is the first frame.
    if (p.engine->framesDone() == 1) p.firstFrame.send();
    return true;
}

int Session::finish() {
    Parts& p = *parts_;
    if (!p.broken.empty()) {
        p.end();
        return exitWith(3, "bot: " + p.broken);
    }
    const uint64_t ended = p.end();
    if (p.bot) {
        p.bot->finish();
        std::fprintf(stderr, "tavrune: bot: %s\n", p.bot->summary().c_str());
    }
    if (p.options.dumpState) std::printf("%s\n", dumpState(*p.engine).c_str());
    const eng::Replay& recorded = p.playback.replay();
    if (p.options.replay && recorded.hasDigest && p.engine->framesDone() == recorded.frames &&
        ended != recorded.recordedState)
        return exitWith(1, *p.options.replay + ": the game no longer ends where the recorded session did (another "
                                               "build or data, or an edited recording)");
    return 0;
}

int runSession(const Options& options, const WindowOpener& window) {
    // On the heap: a page keeps it after this call's stack is gone.
    const auto session = std::make_shared<Session>(options, window);
    if (std::optional<int> failed = session->start()) return *failed;
#ifdef __EMSCRIPTEN__
    // A page's session is never exited: what it recorded is written out at the end of every
    // run (and when the page goes away), and the next start closes it as an unfinished one.
    if (!options.headless && !options.bot)
        runInBrowser({&session->engine(), [session] { session->step(); },
                      options.replay ? std::function<void()>() : flushRecording});
#endif
    while (session->step()) {
    }
    return session->finish();
}
