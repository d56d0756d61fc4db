// The fixed course Course_N run headless by the whole engine, against the same Box2D world
// stepped bare, so the lead can read both the frame rate and what the engine adds on top of
// physics. (Scene_N's room chain has its own benchmark, RoomChainBench.cpp.)
//
// Every timed frame is a live one: every run ends at the course's wall, so a fresh run starts
// every kSegmentFrames frames (and at once should the character die early) with the timer
// paused. "live_frames" and "deaths" say how many timed frames began with PlayerSpeed 10 and
// how many runs ended inside a segment; with the touch pattern below there are none.
#include <benchmark/benchmark.h>

#include <box2d/b2_world.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "game/GameTypes.h"
#include "game/state/S_Instance.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;
// Far enough into the course to cross the gap, the spikes and the step, and short of the wall
// that ends every run (about frame 254).
constexpr int kSegmentFrames = 200;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// One touch in rhythm: the finger goes down every `period` frames from frame `offset` of the
// run and stays down `hold` frames, so each touch is a jump followed by a glide.
struct Pattern {
    int period, hold, offset;
    bool fingerAt(int frame) const { return frame >= offset && (frame - offset) % period < hold; }
};
// Lands in the middle of the window of offsets that clear the gap, the spikes and the step.
// Should a change to the engine or the course move that window, choosePattern() looks for
// another offset, so the timed frames stay live frames.
constexpr Pattern kPreferred{30, 19, 22};

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrune-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
        else path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A fresh headless engine with the game's types, playing Course_N from its start as the game
// starts a run: registry back to its first values, the starting skin. A new engine for every
// run, rather than a reload, makes every run the same frames: a reload would carry the
// physics clock's remainder over, and the course is a matter of a frame or two.
struct Run {
    ScratchDir dir;
    eng::HeadlessBackend backend{kFrameSeconds};
    eng::Engine engine{backend, eng::EngineConfig{TAVRUNE_DATA_ROOT, TAVRUNE_ASSET_ROOT, dir.path(), 1}};
    Pattern pattern;
    int frame = 0;  // frames since the scene was loaded
    std::string error;

    explicit Run(Pattern p) : pattern(p) {
        registerGameTypes(engine);
        S_Instance::Reset();
        resolveStartingSkin(engine);
        error = engine.loadSceneNow("Course_N");
    }

    static bool live() { return S_Instance::PlayerSpeed == 10; }

    void advance() {
        backend.setFinger(pattern.fingerAt(frame));
        engine.frame();
        ++frame;
    }
};

// Frames a run with this pattern lives, up to a segment; -1 when the scene does not load.
int lifetime(Pattern p, std::string& error) {
    Run run(p);
    if (!run.error.empty()) {
        error = run.error;
        return -1;
    }
    while (run.frame < kSegmentFrames && Run::live()) run.advance();
    return run.frame;
}

struct Choice {
    Pattern pattern = kPreferred;
    int lifetime = 0;  // frames, up to kSegmentFrames
    std::string error;
};

Choice choosePattern() {
    Choice best;
    best.lifetime = lifetime(kPreferred, best.error);
    for (int offset = 0; offset < kPreferred.period && best.error.empty() && best.lifetime < kSegmentFrames; ++offset) {
        Pattern p{kPreferred.period, kPreferred.hold, offset};
        int life = lifetime(p, best.error);
        if (life > best.lifetime) best = Choice{p, life, {}};
    }
    return best;
}

const Choice& chosenPattern() {
    static const Choice choice = choosePattern();
    return choice;
}

// How many physics steps the engine takes in each frame of one segment, and how long each is.
// The time scale grows during a run, so this is measured rather than assumed (two steps a
// frame at first, three once the scaled frame passes 1/30 s).
struct StepPlan {
    std::vector<int> stepsPerFrame;
    std::vector<float> stepSeconds;
    double mean = 0;
    std::string error;
};

StepPlan planSteps() {
    StepPlan plan;
    const Choice& choice = chosenPattern();
    if (!choice.error.empty()) {
        plan.error = choice.error;
        return plan;
    }
    Run run(choice.pattern);
    uint64_t total = 0;
    while (run.frame < kSegmentFrames && Run::live()) {
        uint64_t before = run.engine.physics().stepsTaken();
        run.advance();
        int taken = static_cast<int>(run.engine.physics().stepsTaken() - before);
        plan.stepsPerFrame.push_back(taken);
        plan.stepSeconds.push_back(taken ? run.engine.time().deltaTime() / static_cast<float>(taken) : 0.0f);
        total += taken;
    }
    if (plan.stepsPerFrame.empty()) plan.error = "the run died before its first frame";
    else plan.mean = static_cast<double>(total) / plan.stepsPerFrame.size();
    return plan;
}

const StepPlan& stepPlan() {
    static const StepPlan plan = planSteps();
    return plan;
}

// The same world as a run's, stepped by Box2D alone: the scene is loaded the same way and
// never given a frame, and each "frame" takes the steps the engine took in that frame.
struct BareWorld {
    Run run{kPreferred};
    size_t frame = 0;

    void advance(const StepPlan& plan) {
        b2World& world = run.engine.physics().world();
        const size_t i = frame % plan.stepsPerFrame.size();
        for (int n = plan.stepsPerFrame[i]; n > 0; --n)
            world.Step(plan.stepSeconds[i], kVelocityIterations, kPositionIterations);
        ++frame;
    }
};

void reportPattern(benchmark::State& state, const Choice& choice) {
    state.counters["touch_period"] = choice.pattern.period;
    state.counters["touch_hold"] = choice.pattern.hold;
    state.counters["touch_offset"] = choice.pattern.offset;
}

void BM_SceneN_Frame(benchmark::State& state) {
    const Choice& choice = chosenPattern();
    if (!choice.error.empty()) {
        state.SkipWithError(("cannot load Course_N: " + choice.error).c_str());
        return;
    }
    auto run = std::make_unique<Run>(choice.pattern);
    int64_t frames = 0, live = 0, deaths = 0, steps = 0;
    for (auto _ : state) {
        if (run->frame == choice.lifetime || !Run::live()) {
            state.PauseTiming();
            if (!Run::live()) ++deaths;
            steps += run->engine.physics().stepsTaken();
            run.reset();
            run = std::make_unique<Run>(choice.pattern);
            state.ResumeTiming();
        }
        live += Run::live();
        run->advance();
        ++frames;
    }
    steps += run->engine.physics().stepsTaken();
    state.SetItemsProcessed(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["live_frames"] = static_cast<double>(live);
    state.counters["dead_frames"] = static_cast<double>(frames - live);
    state.counters["deaths"] = static_cast<double>(deaths);
    state.counters["segment"] = choice.lifetime;
    state.counters["steps_per_frame"] = frames ? static_cast<double>(steps) / frames : 0;
    reportPattern(state, choice);
}
BENCHMARK(BM_SceneN_Frame);

void BM_SceneN_BarePhysics(benchmark::State& state) {
    const StepPlan& plan = stepPlan();
    if (!plan.error.empty()) {
        state.SkipWithError(("cannot plan the steps: " + plan.error).c_str());
        return;
    }
    const size_t segment = plan.stepsPerFrame.size();
    auto bare = std::make_unique<BareWorld>();
    int64_t frames = 0, steps = 0;
    for (auto _ : state) {
        if (bare->frame == segment) {
            state.PauseTiming();
            bare.reset();
            bare = std::make_unique<BareWorld>();
            state.ResumeTiming();
        }
        steps += plan.stepsPerFrame[bare->frame];
        bare->advance(plan);
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["steps_per_frame"] = frames ? static_cast<double>(steps) / frames : 0;
    state.counters["bodies"] = bare->run.engine.physics().world().GetBodyCount();
    state.counters["segment"] = static_cast<double>(segment);
}
BENCHMARK(BM_SceneN_BarePhysics);

// Both, one segment of each in turn, timed by hand so that a slow stretch of the machine hits
// both alike. Building the engines is outside both clocks; "ratio" is a frame's cost over the
// bare steps' cost for the same frame.
void BM_SceneN_FrameVsBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Choice& choice = chosenPattern();
    const StepPlan& plan = stepPlan();
    if (!plan.error.empty()) {
        state.SkipWithError(("cannot plan the steps: " + plan.error).c_str());
        return;
    }
    const int segment = static_cast<int>(plan.stepsPerFrame.size());
    double frameNs = 0, bareNs = 0;
    int64_t frames = 0, bareFrames = 0, deaths = 0;
    for (auto _ : state) {
        BareWorld bare;
        Run run(choice.pattern);  // last: building a run resets the registry it then plays on
        auto t0 = Clock::now();
        while (run.frame < segment && Run::live()) run.advance();
        auto t1 = Clock::now();
        while (bare.frame < static_cast<size_t>(segment)) bare.advance(plan);
        auto t2 = Clock::now();
        frames += run.frame;
        bareFrames += segment;
        deaths += !Run::live();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    double perFrame = frames ? frameNs / frames : 0;
    double perBare = bareFrames ? bareNs / bareFrames : 0;
    state.counters["ns_per_frame"] = perFrame;
    state.counters["ns_per_bare_frame"] = perBare;
    state.counters["ratio"] = perBare > 0 ? perFrame / perBare : 0;
    state.counters["frame_fps"] = perFrame > 0 ? 1e9 / perFrame : 0;
    state.counters["bare_fps"] = perBare > 0 ? 1e9 / perBare : 0;
    state.counters["live_frames"] = static_cast<double>(frames);
    state.counters["deaths"] = static_cast<double>(deaths);
    state.counters["steps_per_frame"] = plan.mean;
    reportPattern(state, choice);
}
BENCHMARK(BM_SceneN_FrameVsBare)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
