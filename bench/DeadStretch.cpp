// The longest stretch of play with nothing on screen to react to or collect, per mode: the
// look-ahead bot plays each mode's scene for 60 s of running (a death reloads the scene, as
// a revive does), over 20 seeds, at time scale 1, and every frame the view ahead of the
// character (from just behind it to the right edge of the view, 15 units on) is searched for
// something that is there to react to or collect: a coin, a bumper, a barrel, a vent, a
// portal, a switch cube, a platform or a seesaw, teeth and spikes, a block or wall that is not
// the plain ceiling, and a gap in the floor.
//
//   tavrune_dead_stretch [DATA_ROOT]     # default: the build's data
//
// Prints per mode the longest stretch in seconds, the seed it came in, and the room it began in.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "game/Boot.h"
#include "game/GamePaths.h"
#include "game/GameTypes.h"
#include "game/bot/Bot.h"
#include "game/player/Modes.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"
#include "game/state/S_Instance.h"
#include "game/state/SaveSystem.h"
#include "game/world/S_RoomSpawner.h"
#include "game/world/S_Rooms.h"

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kPlayFrames = 60 * 30;
constexpr float kAhead = 15, kBehind = 0.5f;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The world x extent of a room piece: its box's, else its position alone.
std::pair<float, float> extent(eng::GameObject& o) {
    const float x = o.position().x;
    if (auto* box = o.getComponent<eng::BoxCollider2D>()) {
        const float half = box->size().x * std::fabs(o.localScale().x) / 2;
        return {x - half, x + half};
    }
    return {x, x};
}

// Whether anything to react to or collect lies in [from, to].
bool eventful(eng::Engine& engine, float from, float to) {
    bool found = false;
    engine.forEachRoot([&](eng::GameObject& root) {
        if (!root.getComponent<S_Rooms>()) return true;
        std::vector<std::pair<float, float>> floor;
        const float left = root.position().x, right = left + S_RoomSpawner::kRoomSpacing;
        for (eng::GameObject* c : root.children()) {
            const std::string& n = c->name();
            auto [a, b] = extent(*c);
            bool counts = false;
            if (startsWith(n, "Room_Ground")) {
                floor.push_back({a, b});
            } else if (startsWith(n, "Room_Block")) {
                counts = b - a < S_RoomSpawner::kRoomSpacing - 0.01f;  // not the plain ceiling
            } else {
                for (const char* kind : {"Coin", "Bumper", "Baril", "Vent", "Portal_", "YellowCube", "Platform",
                                         "Balance", "Room_Spikes", "Room_CeilingSpikes", "Room_Downer"})
                    counts = counts || startsWith(n, kind);
            }
            if (counts && b >= from && a <= to) found = true;
        }
        // Gaps between the floor's runs inside the room.
        std::sort(floor.begin(), floor.end());
        float reach = std::max(left, floor.empty() ? left : std::min(left, floor.front().first));
        for (auto [a, b] : floor) {
            if (a > reach + 0.01f && a >= from && reach <= to && reach > left + 0.01f) found = true;
            reach = std::max(reach, b);
        }
        (void)right;
        return !found;
    });
    return found;
}

struct Stretch {
    double seconds = 0;
    uint64_t seed = 0;
    std::string room;  // where it began
};

std::string roomAt(eng::Engine& engine, float x) {
    std::string name = "?";
    engine.forEachRoot([&](eng::GameObject& root) {
        const float left = root.position().x;
        if (root.getComponent<S_Rooms>() && x >= left - 13 && x < left + S_RoomSpawner::kRoomSpacing) name = root.name();
        return true;
    });
    return name;
}

Stretch longest(const std::string& data, const ModeInfo& mode, uint64_t seed) {
    eng::HeadlessBackend headless(kFrame);
    BotBackend input(headless);
    const std::string scratch = (std::filesystem::temp_directory_path() / "tavrune-dead-stretch").string();
    eng::Engine engine(input, eng::EngineConfig{data, gamePaths().assets, scratch, seed});
    S_Instance::Reset();
    Services services(engine, Settings::load(data, scratch, engine.log()));
    registerGameTypes(engine);
    SaveSystem::Bind(scratch, &engine.log());
    resolveStartingSkin(engine);
    const std::string scene = mode.scene;
    if (std::string error = bootGame(engine, scene); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return {};
    }
    Bot bot(engine, seed, BotPolicy::LookAhead);
    input.attach(bot);
    Stretch best{0, seed, ""};
    double quiet = 0;
    std::string quietFrom;
    for (int played = 0, guard = 0; played < kPlayFrames && guard < 20 * kPlayFrames; ++guard) {
        engine.frame();
        eng::GameObject* player = engine.find("P_Player");
        const bool running = player && S_Instance::PlayerSpeed != 0 && engine.time().timeScale() != 0;
        if (!running) {
            // Died (or a portal took it away): on again from the scene's start, as a revive does.
            if (engine.time().timeScale() == 0 || engine.scenes().activeSceneName() != scene) {
                engine.scenes().load(scene);
                S_Instance::PlayerSpeed = 10;
                quiet = 0;
            }
            continue;
        }
        ++played;
        S_Instance::StockedTimeScale = 1;  // the first minute at the start speed, seed for seed
        const float x = player->position().x;
        if (eventful(engine, x - kBehind, x + kAhead)) {
            quiet = 0;
        } else {
            if (quiet == 0) quietFrom = roomAt(engine, x);
            quiet += kFrame;
            if (quiet > best.seconds) best = {quiet, seed, quietFrom};
        }
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const std::string data = argc > 1 ? argv[1] : gamePaths().data;
    std::printf("%-5s %9s %5s  %s\n", "mode", "longest", "seed", "begun in");
    for (const ModeInfo& mode : kModes) {
        Stretch worst;
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            Stretch s = longest(data, mode, seed);
            if (s.seconds > worst.seconds) worst = s;
        }
        std::printf("%-5c %8.2fs %5llu  %s\n", mode.letter, worst.seconds, (unsigned long long)worst.seed,
                    worst.room.c_str());
    }
    return 0;
}
