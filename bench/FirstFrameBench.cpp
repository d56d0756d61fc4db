// From exec to the first drawn frame of the main menu in the real window: `tavrune` starts on
// the menu, and after its first frame has been drawn and presented it writes one byte to the
// pipe named by TAVRUNE_FIRST_FRAME_FD; the clock stops when that byte arrives, so the
// process's teardown is not counted. Needs a display; under Xvfb it measures the software
// renderer: xvfb-run -a build/bench/tavrune_first_frame_bench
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

namespace {

void BM_ExecToFirstMenuFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run it under xvfb-run");
        return;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "tavrune-first-frame").string();
    std::filesystem::create_directories(dir);
    std::string binary = TAVRUNE_BINARY;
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
        char* argv[] = {binary.data(), const_cast<char*>("--frames"), const_cast<char*>("2"),
                        const_cast<char*>("--data-dir"), dir.data(), nullptr};
        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char byte = 0;
        bool drawn = spawned == 0 && read(fds[0], &byte, 1) == 1;
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        close(fds[0]);
        state.SetIterationTime(seconds);
        int status = 0;
        if (spawned == 0) waitpid(pid, &status, 0);
        failures += !(drawn && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    state.counters["failed_runs"] = failures;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExecToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
