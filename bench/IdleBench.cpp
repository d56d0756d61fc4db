// What the window costs while nothing moves: the processor time of the whole process (every
// thread: Mesa's, the sound mixer's) over 20 seconds of wall time on the main menu, on the
// pause screen of a run, and on the menu with the window unfocused, beside the bare SDL
// program showing the menu's frame and redrawing it once a second. In percent of one core.
// Needs a display; under Xvfb: xvfb-run -a build/bench/tavrune_idle_bench
// The bare program reads the menu's frame from $TAVRUNE_BENCH_FRAMES/menu.frame, which the
// busy benchmark writes (scripts/bench runs it first).
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/platform/sdl/SdlBackend.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSettleSeconds = 3;
constexpr double kMeasureSeconds = 20;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs frames for `seconds` of wall time.
void play(eng::Engine& engine, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end && !engine.quitRequested()) engine.frame();
}

enum class Still { Menu, Pause, Unfocused };

void idleGame(benchmark::State& state, Still still) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run it under xvfb-run");
        return;
    }
    const std::string dir = (std::filesystem::temp_directory_path() / "tavrune-idle").string();
    std::filesystem::remove_all(dir);  // a save left by a stopped run would change the screens
    std::filesystem::create_directories(dir);
    double percent = 0;
    long frames = 0;
    for (auto _ : state) {
        eng::SdlBackend window(eng::SdlBackendOptions{"Tavrune", kFont, true});
        bench::BenchGame game(window, dir, still == Still::Pause ? "Scene_N" : "Menu");
        if (!game.error.empty()) {
            state.SkipWithError(game.error.c_str());
            break;
        }
        eng::Engine& engine = game.engine;
        play(engine, 1);
        SDL_Event e{};
        if (still == Still::Pause) {
            // The back key, as a player presses it.
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
        } else if (still == Still::Unfocused) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
        }
        play(engine, kSettleSeconds);
        const double cpu = processCpuSeconds();
        const uint64_t before = engine.framesDone();
        const auto start = Clock::now();
        play(engine, kMeasureSeconds);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        percent = 100 * (processCpuSeconds() - cpu) / wall;
        frames = static_cast<long>(engine.framesDone() - before);
        state.SetIterationTime(wall);
    }
    state.counters["cpu_percent"] = percent;
    state.counters["frames"] = static_cast<double>(frames);
    std::filesystem::remove_all(dir);
}

double cpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // utime and stime are fields 14 and 15, counted after the command's closing parenthesis.
    size_t at = stat.rfind(')');
    if (at == std::string::npos) return 0;
    std::istringstream rest(stat.substr(at + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) stime = std::atof(field.c_str());
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void BM_IdleBareProgram(benchmark::State& state) {
    const char* frames = std::getenv("TAVRUNE_BENCH_FRAMES");
    if (!std::getenv("DISPLAY") || !frames) {
        state.SkipWithError("needs DISPLAY and TAVRUNE_BENCH_FRAMES (scripts/bench sets both)");
        return;
    }
    std::string binary = TAVRUNE_BARE_BINARY, frame = std::string(frames) + "/menu.frame";
    std::string seconds = std::to_string(kSettleSeconds + kMeasureSeconds + 5);
    double percent = 0;
    for (auto _ : state) {
        char* argv[] = {binary.data(), const_cast<char*>("idle"), frame.data(), seconds.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the bare program");
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(1 + kSettleSeconds));
        const double cpu = cpuSecondsOf(pid);
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
        const double used = cpuSecondsOf(pid) - cpu;
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        percent = 100 * used / wall;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        state.SetIterationTime(wall);
    }
    state.counters["cpu_percent"] = percent;
}

void BM_IdleMainMenu(benchmark::State& state) { idleGame(state, Still::Menu); }
void BM_IdlePauseScreen(benchmark::State& state) { idleGame(state, Still::Pause); }
void BM_IdleUnfocusedWindow(benchmark::State& state) { idleGame(state, Still::Unfocused); }
BENCHMARK(BM_IdleMainMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdlePauseScreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleUnfocusedWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleBareProgram)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
