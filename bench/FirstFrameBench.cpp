// From exec to the first presented frame of the real window: `tavrune --frames 1` starts,
// presents one frame and exits (the sound device opens only after the first present, so with
// one frame it never does). The figure is an upper bound: it includes the process's teardown.
// Needs a display; under Xvfb it measures the software renderer: xvfb-run build/bench/...
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

void BM_ExecToFirstPresent(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run it under xvfb-run");
        return;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "tavrune-first-frame").string();
    std::filesystem::create_directories(dir);
    std::string binary = TAVRUNE_BINARY;
    char* argv[] = {binary.data(), const_cast<char*>("--frames"), const_cast<char*>("1"),
                    const_cast<char*>("--data-dir"), dir.data(), nullptr};
    int failures = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start tavrune");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    state.counters["failed_runs"] = failures;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExecToFirstPresent)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
