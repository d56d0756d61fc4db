// From exec to the first drawn frame of the main menu in the real window: `tavrune` starts on
// the menu, and after its first frame has been drawn and presented it writes one byte to the
// pipe named by TAVRUNE_FIRST_FRAME_FD; the clock stops when that byte arrives, so the
// process's teardown is not counted. Needs a display; under Xvfb it measures the software
// renderer: xvfb-run -a build/bench/tavrune_first_frame_bench
//
// Beside it, the bare SDL program (BareSdl.cpp) from exec to its first presented frame of the
// menu's draw list ($TAVRUNE_BENCH_FRAMES/menu.frame, written by the busy benchmark), and the
// start of a process that does nothing: the game's `--headless --frames 0` against the bare
// program's SDL_Init(0), both linked alike, from exec to exit. Tests and proofs start the game
// thousands of times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

// Without the windowed backend there is no bare SDL program to stand beside.
#ifndef TAVRUNE_BARE_BINARY
#define TAVRUNE_BARE_BINARY ""
#endif

namespace {

// Exec to the byte on descriptor 3 (a pipe), or to exit when `untilExit`; `argv` starts with
// the binary.
void execTo(benchmark::State& state, std::vector<std::string> args, bool untilExit) {
    int failures = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            state.SkipWithError("cannot make a pipe");
            return;
        }
        // The write end is inherited under a fixed number; the read end stays with us.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.emplace_back("TAVRUNE_FIRST_FRAME_FD=3");
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char byte = 0;
        int status = 0;
        bool done = false;
        if (untilExit) {
            done = spawned == 0 && waitpid(pid, &status, 0) == pid;
        } else {
            done = spawned == 0 && read(fds[0], &byte, 1) == 1;
        }
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        close(fds[0]);
        state.SetIterationTime(seconds);
        if (spawned == 0 && !untilExit) waitpid(pid, &status, 0);
        failures += !(done && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    state.counters["failed_runs"] = failures;
}

std::string scratchDir(const char* name) {
    std::string dir = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(dir);  // the first start makes the save; one left behind would skip that
    std::filesystem::create_directories(dir);
    return dir;
}

std::string menuFrame() {
    const char* dir = std::getenv("TAVRUNE_BENCH_FRAMES");
    return (dir && *dir ? std::string(dir) : (std::filesystem::temp_directory_path() / "tavrune-bench-frames").string()) +
           "/menu.frame";
}

void BM_ExecToFirstMenuFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run it under xvfb-run");
        return;
    }
    std::string dir = scratchDir("tavrune-first-frame");
    execTo(state, {TAVRUNE_BINARY, "--frames", "2", "--data-dir", dir}, false);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExecToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ExecToFirstFrameBare(benchmark::State& state) {
    if (!*TAVRUNE_BARE_BINARY || !std::getenv("DISPLAY") || !std::filesystem::exists(menuFrame())) {
        state.SkipWithError("needs DISPLAY and the menu's frame from the busy benchmark");
        return;
    }
    execTo(state, {TAVRUNE_BARE_BINARY, "first-frame", menuFrame()}, false);
}
BENCHMARK(BM_ExecToFirstFrameBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartHeadlessNoFrames(benchmark::State& state) {
    std::string dir = scratchDir("tavrune-start");
    execTo(state, {TAVRUNE_BINARY, "--headless", "--frames", "0", "--data-dir", dir}, true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartHeadlessNoFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_StartBareSdlInit(benchmark::State& state) {
    if (!*TAVRUNE_BARE_BINARY) {
        state.SkipWithError("a build without the windowed backend has no bare program");
        return;
    }
    execTo(state, {TAVRUNE_BARE_BINARY, "init"}, true);
}
BENCHMARK(BM_StartBareSdlInit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

BENCHMARK_MAIN();
