// The real room chain of Scene_N, frame by frame, with its spawns and world shifts: the mean
// frame, the worst ordinary frame, and the worst frame that spawned a room or shifted the
// world, each timed alone, and the spawn and shift figures as multiples of the mean ordinary
// frame. A spawn's work reaches into the frames after it (the new room's fixtures join the
// world from the start of the next frame on, a large room's over a few frames, and the next
// quiet frame builds a spare of the room used), so those are reported on their own too: the
// next frame as after_spawn, the one after as second_after_spawn, and the eight after those
// as later_after_spawn. None of them counts as ordinary. The scene's first frame (every start of the
// scene, and the first room's spawn) is reported on its own, as first_frame_ns, and counted
// in no other figure. The bare-physics figure to set them beside is BM_SceneN_BarePhysics
// (same binary).
//
// The character is carried 5 units above the floor, clear of every portal of the shipped
// rooms but inside every room trigger, and its collider is made a trigger, so no wall or
// ceiling it passes (a gate, a low roof) can kill it: the chain runs for as long as the
// benchmark does. It is carried by taking its gravity and its vertical velocity away after the
// controller's update, so that it runs on through the steps as the game moves it, rather than
// by setting its position between frames (which would make every frame sync a moved body).
// Its body still steps in the world with everything else, and it still takes the coins it
// passes through.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "game/GameTypes.h"
#include "game/state/S_Instance.h"
#include "game/world/S_Rooms.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr float kCarryHeight = 5.5f;

// Updated after the character's controller (it is added last): no fall in this frame's steps.
struct Carrier : eng::Component {
    void update() override {
        auto* rb = gameObject().getComponent<eng::Rigidbody2D>();
        rb->setGravityScale(0);
        rb->setVelocity({rb->velocity().x, 0});
    }
};

struct ChainRun {
    eng::HeadlessBackend backend{kFrameSeconds};
    eng::Engine engine{backend, eng::EngineConfig{TAVRUNE_DATA_ROOT, TAVRUNE_ASSET_ROOT,
                                                  (std::filesystem::temp_directory_path() / "tavrune-bench").string(), 1}};
    eng::GameObject* player = nullptr;
    std::string error;

    ChainRun() {
        registerGameTypes(engine);
        S_Instance::Reset();
        resolveStartingSkin(engine);
        error = engine.loadSceneNow("Scene_N");
        player = engine.find("P_Player");
        if (error.empty() && !player) error = "no P_Player";
        if (!player) return;
        player->getComponent<eng::CapsuleCollider2D>()->setTrigger(true);
        player->setPosition({player->position().x, kCarryHeight, 0});
        engine.addComponent<Carrier>(*player);
    }
    // One frame at time scale 1: how long the engine's frame took, and what it did to the
    // chain. Only the frame is timed, not the carrying or the looking.
    struct Step {
        double ns;
        bool spawned, shifted;
    };
    Step advance(eng::ObjectRef& newest) {
        using Clock = std::chrono::steady_clock;
        S_Instance::StockedTimeScale = 1;
        engine.time().setTimeScale(1);
        float before = player->position().x;
        auto t0 = Clock::now();
        engine.frame();
        double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        eng::GameObject* last = nullptr;
        for (eng::GameObject* r : engine.roots())
            if (r->getComponent<S_Rooms>()) last = r;
        bool spawned = last && last->ref() != newest;
        if (spawned) newest = last->ref();
        return {ns, spawned, player->position().x < before};
    }
};

void BM_RoomChain_Frame(benchmark::State& state) {
    auto run = std::make_unique<ChainRun>();
    if (!run->error.empty()) {
        state.SkipWithError(("cannot load Scene_N: " + run->error).c_str());
        return;
    }
    eng::ObjectRef newest;
    // Frame times by kind. The worst frame of a kind is mostly the machine's (an interrupt, a
    // page fault; see worst_plain_ns), so each kind also gets its 95th percentile.
    struct Frames {
        std::vector<double> ns;
        double mean() const {
            double sum = 0;
            for (double v : ns) sum += v;
            return ns.empty() ? 0 : sum / ns.size();
        }
        double worst() const { return ns.empty() ? 0 : *std::max_element(ns.begin(), ns.end()); }
        double percentile(int p) const {
            if (ns.empty()) return 0;
            std::vector<double> sorted = ns;
            std::sort(sorted.begin(), sorted.end());
            return sorted[sorted.size() * p / 100];
        }
    };
    // The frame after a spawn, the one after that, and the eight after those.
    constexpr int kLater = 10;
    Frames all, plain, spawn, shift, after[3];
    int sinceSpawn = 99;
    double firstFrame = -1;
    for (auto _ : state) {
        ChainRun::Step s = run->advance(newest);
        double ns = s.ns;
        if (firstFrame < 0) {
            firstFrame = ns;
            continue;
        }
        all.ns.push_back(ns);
        sinceSpawn = s.spawned ? 0 : sinceSpawn + 1;
        const bool afterSpawn = sinceSpawn >= 1 && sinceSpawn <= kLater;
        if (afterSpawn && !s.shifted) after[std::min(sinceSpawn, 3) - 1].ns.push_back(ns);
        if (s.spawned) spawn.ns.push_back(ns);
        if (s.shifted) shift.ns.push_back(ns);
        if (!s.spawned && !s.shifted && !afterSpawn) plain.ns.push_back(ns);
    }
    if (S_Instance::PlayerSpeed == 0) {
        state.SkipWithError("the character died, so the chain stopped: the figures would be a dead world's");
        return;
    }
    if (std::fabs(run->player->position().y - kCarryHeight) > 1e-3f) {
        state.SkipWithError("the character was not carried at its height");
        return;
    }
    const double meanPlain = plain.mean();
    auto inPlainFrames = [&](double ns) { return meanPlain > 0 ? ns / meanPlain : 0; };
    state.SetItemsProcessed(static_cast<int64_t>(all.ns.size()));
    state.counters["first_frame_ns"] = firstFrame;
    state.counters["mean_ns"] = all.mean();
    state.counters["mean_plain_ns"] = meanPlain;
    state.counters["worst_plain_ns"] = plain.worst();
    state.counters["worst_plain_x_plain"] = inPlainFrames(plain.worst());
    state.counters["p99_plain_ns"] = plain.percentile(99);
    for (auto [name, frames] : {std::pair<std::string, const Frames*>{"spawn", &spawn}, {"shift", &shift}}) {
        state.counters["mean_" + name + "_ns"] = frames->mean();
        state.counters["worst_" + name + "_ns"] = frames->worst();
    }
    const std::pair<std::string, const Frames*> kinds[] = {{"spawn", &spawn},
                                                           {"shift", &shift},
                                                           {"after_spawn", &after[0]},
                                                           {"second_after_spawn", &after[1]},
                                                           {"later_after_spawn", &after[2]}};
    for (const auto& [name, frames] : kinds) {
        state.counters[name + "_x_plain"] = inPlainFrames(frames->mean());
        state.counters["worst_" + name + "_x_plain"] = inPlainFrames(frames->worst());
        state.counters["p95_" + name + "_x_plain"] = inPlainFrames(frames->percentile(95));
    }
    for (int k = 0; k < 3; ++k) state.counters["mean_" + kinds[2 + k].first + "_ns"] = after[k].mean();
    state.counters["spawns"] = static_cast<double>(spawn.ns.size());
    state.counters["shifts"] = static_cast<double>(shift.ns.size());
    state.counters["objects_at_end"] = static_cast<double>(run->engine.allObjects().size());
}
BENCHMARK(BM_RoomChain_Frame)->Iterations(30000);

} // namespace
