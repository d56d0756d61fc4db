// A long headless session of the random bot from the menu on, checked after every frame as
// `--bot` does: the cost of a frame and the resident memory must not grow with the length of
// the session. Reports the CPU time per frame (mean over the 10,000 frames before each mark)
// and the resident set at 10k, 100k and 1M frames, and the growth from the first mark to the
// last. Recording is left out: a recording holds the session's input and grows with it.
//   build/bench/tavrune_session_bench
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "game/bot/Bot.h"

namespace {

constexpr long kWindow = 10000;
constexpr long kMarks[] = {10000, 100000, 1000000};

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double residentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_BotSessionStaysFlat(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrune-session-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a scratch directory");
        return;
    }
    const std::string dir = pattern;
    for (auto _ : state) {
        eng::HeadlessBackend headless(1.0 / 30.0);
        BotBackend input(headless);
        bench::BenchGame game(input, dir, "Menu");
        if (!game.error.empty()) {
            state.SkipWithError(game.error.c_str());
            break;
        }
        eng::Engine& engine = game.engine;
        Bot bot(engine, 1);
        input.attach(bot);
        long frame = 0;
        std::string broken;
        auto play = [&](long until) {
            for (; frame < until && broken.empty(); ++frame) {
                engine.frame();
                if (std::vector<std::string> failed = bot.check(); !failed.empty()) broken = "bot: " + failed.front();
            }
        };
        for (long mark : kMarks) {
            play(mark - kWindow);
            const double start = threadSeconds();
            play(mark);
            if (!broken.empty()) {
                state.SkipWithError(broken.c_str());
                break;
            }
            const std::string label = mark >= 1000000 ? std::to_string(mark / 1000000) + "M" : std::to_string(mark / 1000) + "k";
            state.counters["us_per_frame_" + label] = (threadSeconds() - start) * 1e6 / kWindow;
            state.counters["rss_MiB_" + label] = residentMiB();
            state.counters["voices_" + label] = static_cast<double>(headless.voicesTracked());
        }
        bot.finish();
    }
    state.counters["cost_growth"] = state.counters["us_per_frame_1M"] / state.counters["us_per_frame_10k"];
    state.counters["rss_growth_MiB"] = state.counters["rss_MiB_1M"] - state.counters["rss_MiB_10k"];
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_BotSessionStaysFlat)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
