#pragma once
// The practice course Course_N on a fresh headless engine, with level objects placed on its
// flat stretch (ground top at y 0, from x -12 to 29) by their templates. Nothing has run yet.
#include <initializer_list>
#include <string>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "game/player/S_Player.h"
#include "game/state/S_Instance.h"
#include "tests/support/TestEngine.h"

namespace objtest {

struct Field {
    explicit Field(double dt = 1.0 / 30.0) : t(test::gameData(), dt) {
        S_Instance::Reset();
        registerGameTypes(t.engine);
        resolveStartingSkin(t.engine);
        loaded = t.engine.loadSceneNow("Course_N");
        player = t.engine.find("P_Player");
        rb = player ? player->getComponent<eng::Rigidbody2D>() : nullptr;
        controller = player ? player->getComponent<S_Player>() : nullptr;
    }

    eng::GameObject* place(const std::string& templateName, float x, float y) {
        return t.engine.instantiate(t.engine.resources().templateNamed(templateName), {x, y, 0});
    }
    // Live root objects with this name.
    int count(const std::string& name) const {
        int n = 0;
        t.engine.forEachRoot([&](eng::GameObject& o) {
            n += o.name() == name && !o.destroyPending();
            return true;
        });
        return n;
    }
    // The character held at a spot, not moving, the run's clock at scale 1.
    void holdAt(float x, float y) {
        player->setPosition({x, y, 0});
        rb->setVelocity({0, 0});
    }
    void pinTimeScale() {
        S_Instance::StockedTimeScale = 1;
        t.engine.time().setTimeScale(1);
    }
    void frames(int n) { t.run(n); }
    // Places passable switch cubes at these x on the floor and, once they have started, holds
    // the stopped character still at `at` inside them and presses once. Returns whether it was
    // still alive just before the press.
    bool pressInsidePassableCubes(std::initializer_list<float> cubes, float at) {
        for (float x : cubes) place("YellowCube_Off", x, 0);
        frames(1);
        S_Instance::PlayerSpeed = 0;
        holdAt(at, 0.5f);
        frames(2);
        bool alive = !died();
        finger(true);
        frames(1);
        return alive;
    }
    void finger(bool down) { t.backend.setFinger(down); }
    bool died() { return t.engine.time().timeScale() == 0; }
    float x() const { return player->position().x; }
    float y() const { return player->position().y; }
    const eng::Sprite* spriteOf(eng::GameObject* o) const {
        auto* sr = o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
        return sr ? sr->sprite() : nullptr;
    }
    const eng::Sprite* sprite(const std::string& path) { return t.engine.resources().sprite(path); }

    test::TestEngine t;
    std::string loaded;
    eng::GameObject* player = nullptr;
    eng::Rigidbody2D* rb = nullptr;
    S_Player* controller = nullptr;
};

#define ASSERT_FIELD(f)                  \
    ASSERT_EQ((f).loaded, "");           \
    ASSERT_NE((f).player, nullptr);      \
    ASSERT_NE((f).controller, nullptr)

} // namespace objtest
