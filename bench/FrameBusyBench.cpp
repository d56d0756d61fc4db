// Busy time per frame in the real window at 1280x720 while the bot plays from the menu on:
// all a frame does (input, updates, physics, building the draw list, drawing, presenting)
// and not the wait for the next frame, timed around the engine's call to pace(). Under Xvfb
// it measures Mesa's software renderer: xvfb-run -a build/bench/tavrune_frame_busy_bench
// Reports p50, p99 and the worst frame over all frames, and p50 and p99 over the frames of a
// run alone (the bot spends most frames on menus), until kRunFrames of those have been seen;
// and p99 over the settled frames of a run: all but the first kSettling frames of a scene,
// which build it and meet its images for the first time.
//
// It writes the menu's first frame, a frame of a run, and every frame it drew (those of a run
// marked) to $TAVRUNE_BENCH_FRAMES (default: a folder in the temporary directory) as frame
// files (FrameFile.h), and then has the bare SDL program (BareSdl.cpp) draw the same frames in
// the same order at 30 frames a second, timing those of a run: the floor the run's frames are
// measured against. Frame for frame, since what a frame costs the software renderer depends
// on what it draws (a run opens under a wipe over the whole screen) and on what came before
// it (the first frames of a run after the menu's pay for the renderer's state again).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#define BENCH_FRAME_FILE_WRITER
#include "bench/BenchGame.h"
#include "bench/FrameFile.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "game/bot/Bot.h"
#include "game/state/S_Instance.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRunFrames = 300;
constexpr int kMaxFrames = 4000;
constexpr int kSettling = 3;
constexpr int kMenuFrames = 30;
// The frame of a run written for the bare program: far enough in for the HUD and rooms.
constexpr int kWrittenRunFrame = 120;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string framesDir() {
    const char* dir = std::getenv("TAVRUNE_BENCH_FRAMES");
    return dir && *dir ? dir : (std::filesystem::temp_directory_path() / "tavrune-bench-frames").string();
}

// The median and the 99th percentile of `ms`, sorted here.
std::pair<double, double> percentiles(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0 : ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
    return {at(0.5), at(0.99)};
}

// Counts the seconds spent waiting in pace(), and in keeping a copy of the draw list last
// presented, so they can be taken out of a frame.
class PaceClock : public eng::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    void present(const eng::DrawList& list) override {
        auto start = Clock::now();
        kept = list;
        waited += std::chrono::duration<double>(Clock::now() - start).count();
        inner_.present(list);
    }
    eng::DrawList kept;
    void pace(int vSyncCount, int targetFrameRate) override {
        // The bot counts frames, not seconds, and on a still screen the window waits up to a
        // twelfth of a second a frame for input: a bot's browse through the menus took minutes.
        // An event queued here ends that wait at once; the window paces as it always does.
        if (hurryStill && inner_.lastPresentStill()) {
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        }
        auto start = Clock::now();
        inner_.pace(vSyncCount, targetFrameRate);
        waited += std::chrono::duration<double>(Clock::now() - start).count();
    }
    double waited = 0;
    bool hurryStill = false;
};

long drawnFrames = 0;  // in the frames file the bare program draws

void BM_FrameBusyWhileTheBotPlays(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run it under xvfb-run");
        return;
    }
    // A fresh save each time: one left by a run that was stopped would start the bot elsewhere.
    std::string dir = (std::filesystem::temp_directory_path() / "tavrune-frame-busy").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<double> busy, inRun, settled;
    std::vector<bench::WrittenFrame> drawn;  // each frame that differed from the one before
    const std::string frames = framesDir();
    std::filesystem::create_directories(frames);
    for (auto _ : state) {
        std::unique_ptr<eng::SdlBackend> window;
        try {
            window = std::make_unique<eng::SdlBackend>(eng::SdlBackendOptions{"Tavrune", kFont, false});
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        PaceClock paced(*window);
        BotBackend input(paced);
        bench::BenchGame game(input, dir, "Menu");
        if (!game.error.empty()) {
            state.SkipWithError(game.error.c_str());
            return;
        }
        eng::Engine& engine = game.engine;
        // The menu's first frame, before the bot's first press starts a run in the same frame:
        // what the game's first drawn frame is, for the bare program's first frame.
        engine.frame();
        bench::writeFrameFile(frames + "/menu.frame", paced.kept);
        // A still frame is not drawn again, in the game's window or the bare program's.
        auto keepDrawn = [&](bool running, bool isSettled) {
            if (drawn.empty() || drawn.back().list != paced.kept) drawn.push_back({paced.kept, running, isSettled});
            else if (running) drawn.back().timed = true;
        };
        keepDrawn(false, false);
        // A player looks at the menu for a moment before the first press; so does the bot.
        for (int f = 1; f < kMenuFrames; ++f) {
            engine.frame();
            keepDrawn(false, false);
        }
        Bot bot(engine, 1);
        input.attach(bot);
        paced.hurryStill = true;
        // A scene load replaces the roots; its first root is a new object.
        auto firstRoot = [&] {
            std::vector<eng::GameObject*> roots = engine.world().roots();
            return roots.empty() ? nullptr : roots.front();
        };
        eng::GameObject* root = firstRoot();
        int sinceLoad = 0;
        for (int f = 0; f < kMaxFrames && inRun.size() < kRunFrames && !engine.quitRequested(); ++f) {
            auto start = Clock::now();
            const double waitedBefore = paced.waited;
            engine.frame();
            const double ms = (std::chrono::duration<double>(Clock::now() - start).count() - (paced.waited - waitedBefore)) * 1e3;
            busy.push_back(ms);
            // A frame of a run: the character runs (the bot's own test) in a mode's scene.
            const std::string& scene = engine.scenes().activeSceneName();
            const bool running = S_Instance::PlayerSpeed > 0 && scene != "Menu" && scene != "Boot";
            if (eng::GameObject* now = firstRoot(); now != root) {
                root = now;
                sinceLoad = 0;
            }
            const bool isSettled = running && sinceLoad++ >= kSettling;
            keepDrawn(running, isSettled);
            if (isSettled) settled.push_back(ms);
            if (running) {
                inRun.push_back(ms);
                if (inRun.size() == kWrittenRunFrame) bench::writeFrameFile(frames + "/run.frame", paced.kept);
            }
        }
        bench::writeFramesFile(frames + "/drawn.frames", drawn);
        drawnFrames = static_cast<long>(drawn.size());
        state.SetIterationTime(busy.empty() ? 0 : busy.back() * 1e-3);
    }
    const auto [p50, p99] = percentiles(busy);
    const auto [runP50, runP99] = percentiles(inRun);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["worst_ms"] = busy.empty() ? 0 : *std::max_element(busy.begin(), busy.end());
    state.counters["frames"] = static_cast<double>(busy.size());
    state.counters["in_run_p50_ms"] = runP50;
    state.counters["in_run_p99_ms"] = runP99;
    state.counters["in_run_frames"] = static_cast<double>(inRun.size());
    state.counters["settled_p99_ms"] = percentiles(settled).second;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameBusyWhileTheBotPlays)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The bare program drawing the frames written above, in turn, at 30 a second.
void BM_FrameBusyBareProgram(benchmark::State& state) {
    const std::string frame = framesDir() + "/drawn.frames";
    if (!std::getenv("DISPLAY") || !std::filesystem::exists(frame) || drawnFrames == 0) {
        state.SkipWithError("needs DISPLAY and the run's frame from BM_FrameBusyWhileTheBotPlays");
        return;
    }
    std::string binary = TAVRUNE_BARE_BINARY, count = std::to_string(drawnFrames), file = frame;
    double p50 = 0, p99 = 0, settledP99 = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("cannot make a pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char* argv[] = {binary.data(), const_cast<char*>("frames"), file.data(), count.data(), const_cast<char*>("30"), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string out;
        char buffer[256];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        if (spawned == 0) waitpid(pid, &status, 0);
        if (spawned != 0 || std::sscanf(out.c_str(), "p50_ms %lf p99_ms %lf frames %*u settled_p99_ms %lf", &p50, &p99, &settledP99) != 3) {
            state.SkipWithError("the bare program did not run");
            return;
        }
        state.SetIterationTime(p50 * 1e-3);
    }
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["settled_p99_ms"] = settledP99;
}
BENCHMARK(BM_FrameBusyBareProgram)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
