// Busy time per frame in the real window at 1280x720 while the bot plays from the menu on:
// all a frame does (input, updates, physics, building the draw list, drawing, presenting)
// and not the wait for the next frame, timed around the engine's call to pace(). Under Xvfb
// it measures Mesa's software renderer: xvfb-run -a build/bench/tavrune_frame_busy_bench
// Reports p50, p99 and the worst frame over kFrames frames (at 30 or 60 frames a second, as
// the scene asks: about twenty seconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "game/Boot.h"
#include "game/GamePaths.h"
#include "game/GameTypes.h"
#include "game/bot/Bot.h"
#include "game/services/S_GooglePlayInitialization.h"
#include "game/services/Services.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 900;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Counts the seconds spent waiting in pace(), so they can be taken out of a frame.
class PaceClock : public eng::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    void pace(int vSyncCount, int targetFrameRate) override {
        auto start = Clock::now();
        inner_.pace(vSyncCount, targetFrameRate);
        waited += std::chrono::duration<double>(Clock::now() - start).count();
    }
    double waited = 0;
};

void BM_FrameBusyWhileTheBotPlays(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run it under xvfb-run");
        return;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "tavrune-frame-busy").string();
    std::filesystem::create_directories(dir);
    std::vector<double> busy;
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
        eng::Engine engine(input, eng::EngineConfig{gamePaths().data, gamePaths().assets, dir, 1});
        Services services(engine, Settings::load(gamePaths().data, dir, engine.log()));
        registerGameTypes(engine);
        resolveStartingSkin(engine);
        if (std::string error = bootGame(engine, "Menu"); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        createGameServicesStartup(engine);
        Bot bot(engine, 1);
        input.attach(bot);
        for (int f = 0; f < kFrames && !engine.quitRequested(); ++f) {
            auto start = Clock::now();
            const double waitedBefore = paced.waited;
            engine.frame();
            busy.push_back(std::chrono::duration<double>(Clock::now() - start).count() - (paced.waited - waitedBefore));
        }
        state.SetIterationTime(busy.empty() ? 0 : busy.back());
    }
    std::sort(busy.begin(), busy.end());
    auto at = [&](double q) { return busy.empty() ? 0 : busy[static_cast<size_t>(q * (busy.size() - 1))] * 1e3; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = at(1.0);
    state.counters["frames"] = static_cast<double>(busy.size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameBusyWhileTheBotPlays)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
