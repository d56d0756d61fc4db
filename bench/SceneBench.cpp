// The fixed course Course_N run headless by the whole engine, against the same Box2D world
// stepped bare, so we can read both the frame rate and what the engine adds on top of
// physics. (Scene_N's room chain has its own benchmark, RoomChainBench.cpp.)
//
// Every timed frame is a live one: every run ends at the course's wall, so a fresh run starts
// every kSegmentFrames frames (and at once should the character die early) with the timer
// paused. "live_frames" and "deaths" say how many timed frames began with PlayerSpeed 10 and
// how many runs ended inside a segment; with the touch pattern below there are none.
#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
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
// frame at first, three once the scaled frame passes 1/30 s). It also records the character's
// path (its body's pose and velocity at the end of every frame), so that the bare world can
// move the character along the same path by the same Box2D calls.
struct Pose {
    b2Vec2 position;
    b2Vec2 velocity;
};

struct StepPlan {
    std::vector<int> stepsPerFrame;
    std::vector<float> stepSeconds;
    std::vector<Pose> start;  // the character before frame i
    std::vector<Pose> end;    // the character after frame i
    double mean = 0;
    std::string error;
};

b2Body* characterBody(eng::Engine& engine) {
    eng::GameObject* player = engine.find("P_Player");
    eng::Rigidbody2D* rb = player ? player->getComponent<eng::Rigidbody2D>() : nullptr;
    return rb ? rb->body() : nullptr;
}

Pose poseOf(const b2Body* body) { return {body->GetPosition(), body->GetLinearVelocity()}; }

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
        b2Body* body = characterBody(run.engine);
        if (!body) {
            plan.error = "no character body in Course_N";
            return plan;
        }
        Pose before = poseOf(body);
        uint64_t stepsBefore = run.engine.physics().stepsTaken();
        run.advance();
        int taken = static_cast<int>(run.engine.physics().stepsTaken() - stepsBefore);
        plan.stepsPerFrame.push_back(taken);
        plan.stepSeconds.push_back(taken ? run.engine.time().deltaTime() / static_cast<float>(taken) : 0.0f);
        plan.start.push_back(before);
        plan.end.push_back(poseOf(body));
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
// With `moving`, the character follows the run's path the way the engine moves it: its
// forward travel is a transform set before each step, an equal share of the frame's, starting
// from where the run's character began the frame, with the velocity it ended it with (so it
// rises and falls with the run's jumps). That is as many SetTransform calls as the engine
// makes, so the figure compares the engine with Box2D doing the same work. Without it the
// character stands at the start, which is the world without the travel.
struct BareWorld {
    explicit BareWorld(bool moving = true) : moving(moving), body(characterBody(run.engine)) {}

    Run run{kPreferred};
    bool moving;
    b2Body* body;
    size_t frame = 0;

    void advance(const StepPlan& plan) {
        b2World& world = run.engine.physics().world();
        const size_t i = frame % plan.stepsPerFrame.size();
        const int n = plan.stepsPerFrame[i];
        b2Vec2 at = plan.start[i].position;
        const float share = n > 0 ? (plan.end[i].position.x - at.x) / static_cast<float>(n) : 0.0f;
        if (moving && body) body->SetLinearVelocity(b2Vec2(0, plan.end[i].velocity.y));
        for (int k = 0; k < n; ++k) {
            if (moving && body) {
                if (k > 0) at = body->GetPosition();
                body->SetTransform(b2Vec2(at.x + share, at.y), body->GetAngle());
            }
            world.Step(plan.stepSeconds[i], kVelocityIterations, kPositionIterations);
        }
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

// The run and both bare worlds, one segment of each in turn, timed by hand so that a slow
// stretch of the machine hits all alike. Building the engines is outside the clocks. "ratio"
// is a frame's cost over the bare steps' cost for the same frame with the character moved
// along the run's path ("bare_moving"); "ratio_standing" is against the bare world whose
// character never moves, which leaves out Box2D's own cost of the travel.
void BM_SceneN_FrameVsBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Choice& choice = chosenPattern();
    const StepPlan& plan = stepPlan();
    if (!plan.error.empty()) {
        state.SkipWithError(("cannot plan the steps: " + plan.error).c_str());
        return;
    }
    const int segment = static_cast<int>(plan.stepsPerFrame.size());
    double frameNs = 0, movingNs = 0, standingNs = 0;
    int64_t frames = 0, bareFrames = 0, deaths = 0;
    auto timeBare = [&](bool moving) {
        BareWorld bare(moving);
        auto t0 = Clock::now();
        while (bare.frame < static_cast<size_t>(segment)) bare.advance(plan);
        return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    };
    // How far, at most, the bare character ends a frame from where the run's did: a check
    // that the bare world did the same work, outside the clocks.
    double pathGap = 0;
    {
        BareWorld bare(true);
        while (bare.frame < static_cast<size_t>(segment)) {
            bare.advance(plan);
            if (bare.body) pathGap = std::max<double>(pathGap, (bare.body->GetPosition() - plan.end[bare.frame - 1].position).Length());
        }
    }
    for (auto _ : state) {
        movingNs += timeBare(true);
        standingNs += timeBare(false);
        Run run(choice.pattern);  // last: building a run resets the registry it then plays on
        auto t0 = Clock::now();
        while (run.frame < segment && Run::live()) run.advance();
        frameNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        frames += run.frame;
        bareFrames += segment;
        deaths += !Run::live();
    }
    double perFrame = frames ? frameNs / frames : 0;
    double perMoving = bareFrames ? movingNs / bareFrames : 0;
    double perStanding = bareFrames ? standingNs / bareFrames : 0;
    state.counters["ns_per_frame"] = perFrame;
    state.counters["ns_per_bare_frame"] = perMoving;
    state.counters["ns_per_standing_frame"] = perStanding;
    state.counters["ratio"] = perMoving > 0 ? perFrame / perMoving : 0;
    state.counters["ratio_standing"] = perStanding > 0 ? perFrame / perStanding : 0;
    state.counters["frame_fps"] = perFrame > 0 ? 1e9 / perFrame : 0;
    state.counters["bare_fps"] = perMoving > 0 ? 1e9 / perMoving : 0;
    state.counters["live_frames"] = static_cast<double>(frames);
    state.counters["deaths"] = static_cast<double>(deaths);
    state.counters["steps_per_frame"] = plan.mean;
    state.counters["bare_path_gap"] = pathGap;
    reportPattern(state, choice);
}
BENCHMARK(BM_SceneN_FrameVsBare)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
