// Peak resident memory of the game while it plays Scene_N, headless and in the window (and a
// bot's short session beside a million frames of one, which must peak alike): the
// program is started as a player would start it, taps in rhythm on a script, and its peak
// resident set is read from the kernel when it ends (wait4). The window needs a display;
// under Xvfb: xvfb-run -a build/bench/tavrune_memory_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

// Without the windowed backend there is no bare SDL program to stand beside.
#ifndef TAVRUNE_BARE_BINARY
#define TAVRUNE_BARE_BINARY ""
#endif

namespace {

namespace fs = std::filesystem;

// A jump every second, held for half of it: the runner lives a while and dies now and then,
// so the revive screen and new rooms are part of what is measured.
std::string writeScript(const fs::path& dir, int frames) {
    fs::path path = dir / "taps.txt";
    std::ofstream out(path);
    for (int f = 20; f < frames; f += 30) out << f << " down\n" << f + 15 << " up\n";
    return path.string();
}

// Starts `argv` (null-terminated) once per iteration with its stdout on /dev/null, since the
// benchmark's report goes there, and records the largest peak resident set.
void peakOf(benchmark::State& state, const std::vector<char*>& argv) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    long peakKiB = 0;
    int failures = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["failed_runs"] = failures;
}

// `bot`: a bot plays instead of the script (many more presses and button presses, so a long
// session's recording has much to hold).
void measure(benchmark::State& state, bool window, int frames, bool bot = false) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run it under xvfb-run");
        return;
    }
    fs::path dir = fs::temp_directory_path() / (window ? "tavrune-memory-window" : "tavrune-memory-headless");
    fs::remove_all(dir);  // a save left by a stopped run would change what is played
    fs::create_directories(dir);
    std::string script = writeScript(dir, frames);
    std::string binary = TAVRUNE_BINARY, count = std::to_string(frames), data = (dir / "data").string();
    std::vector<char*> argv{binary.data(), const_cast<char*>("--frames"), count.data(), const_cast<char*>("--scene"),
                            const_cast<char*>("Scene_N"), const_cast<char*>("--data-dir"), data.data()};
    std::string botSeed = "1";
    if (!window) {
        for (const char* a : {"--headless", bot ? "--bot" : "--input"}) argv.push_back(const_cast<char*>(a));
        argv.push_back(bot ? botSeed.data() : script.data());
    }
    argv.push_back(nullptr);
    peakOf(state, argv);
    state.counters["frames"] = frames;
    fs::remove_all(dir);
}

// The bare SDL program drawing a run's frame ($TAVRUNE_BENCH_FRAMES/run.frame, written by the
// busy benchmark) as many frames as the window case above.
void BM_PeakMemoryBare(benchmark::State& state) {
    const char* dir = std::getenv("TAVRUNE_BENCH_FRAMES");
    std::string frame = (dir && *dir ? std::string(dir) : (fs::temp_directory_path() / "tavrune-bench-frames").string()) +
                        "/run.frame";
    if (!*TAVRUNE_BARE_BINARY || !std::getenv("DISPLAY") || !fs::exists(frame)) {
        state.SkipWithError("needs DISPLAY and the run's frame from the busy benchmark");
        return;
    }
    std::string binary = TAVRUNE_BARE_BINARY;
    peakOf(state, {binary.data(), const_cast<char*>("frames"), frame.data(), const_cast<char*>("300"),
                   const_cast<char*>("30"), nullptr});
}

void BM_PeakMemoryHeadless(benchmark::State& state) { measure(state, false, 1800); }
void BM_PeakMemoryWindow(benchmark::State& state) { measure(state, true, 300); }
// A million frames (over nine hours at 30 a second) of a bot: the session's recording is
// written as it goes, so the peak should be that of a short session.
void BM_PeakMemoryHeadlessMillionFramesBot(benchmark::State& state) { measure(state, false, 1000000, true); }
void BM_PeakMemoryHeadlessShortBot(benchmark::State& state) { measure(state, false, 30000, true); }
BENCHMARK(BM_PeakMemoryHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PeakMemoryWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryBare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryHeadlessShortBot)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryHeadlessMillionFramesBot)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
