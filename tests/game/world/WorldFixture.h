#pragma once
// Scene_N on a fresh headless engine, for the world-streaming tests: the registry reset, the
// game's types, the starting skin, and the pieces of the chain at hand. Nothing has run yet.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameTypes.h"
#include "game/state/S_Instance.h"
#include "game/world/S_RoomSpawner.h"
#include "game/world/S_Rooms.h"
#include "tests/support/TestEngine.h"

namespace worldtest {

struct Chain {
    explicit Chain(std::string dataRoot = test::gameData(), const char* scene = "Scene_N") : t(std::move(dataRoot)) {
        S_Instance::Reset();
        registerGameTypes(t.engine);
        resolveStartingSkin(t.engine);
        loaded = t.engine.loadSceneNow(scene);
        player = t.engine.find("P_Player");
        eng::GameObject* s = t.engine.find("RoomSpawner");
        spawner = s ? s->getComponent<S_RoomSpawner>() : nullptr;
    }

    // Every room in the scene: root objects that carry S_Rooms, in scene order.
    std::vector<eng::GameObject*> rooms() const {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* r : t.engine.roots())
            if (r->getComponent<S_Rooms>() && !r->destroyPending()) out.push_back(r);
        return out;
    }
    std::vector<std::string> roomNames() const {
        std::vector<std::string> out;
        for (eng::GameObject* r : rooms()) out.push_back(r->name());
        return out;
    }
    // Only this room template from the start on (before the first frame).
    // Every room of the chain, the first one included, is `name`.
    void onlyRoom(const char* name) {
        spawner->Room_ref = {&t.engine.resources().templateNamed(name)};
        spawner->First_ref = nullptr;
    }
    // Keeps the run at time scale 1, so every frame covers the same ground.
    void pinTimeScale() {
        S_Instance::StockedTimeScale = 1;
        t.engine.time().setTimeScale(1);
    }
    // Carries the character 5 units above the floor, over every hazard and portal but through
    // every room trigger, until `spawns` rooms were placed or `frames` ran; calls onSpawn(previousNewest, newest) after each spawn.
    // Returns the spawns seen.
    template <class OnSpawn>
    int carry(int spawns, int frames, OnSpawn onSpawn) {
        int seen = 0;
        eng::ObjectRef newest = rooms().back()->ref();
        for (int frame = 0; frame < frames && seen < spawns; ++frame) {
            pinTimeScale();
            player->setPosition({x(), 5.5f, 0});
            body()->setVelocity({0, 0});
            eng::ObjectRef before = newest;
            t.run(1);
            if (rooms().back()->ref() != newest) {
                ++seen;
                newest = rooms().back()->ref();
                onSpawn(before.get(), newest.get());
            }
        }
        return seen;
    }
    float x() const { return player->position().x; }
    eng::Rigidbody2D* body() const { return player->getComponent<eng::Rigidbody2D>(); }
    bool dead() { return t.engine.time().timeScale() == 0; }

    test::TestEngine t;
    std::string loaded;
    eng::GameObject* player = nullptr;
    S_RoomSpawner* spawner = nullptr;
};

} // namespace worldtest
