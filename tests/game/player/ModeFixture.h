#pragma once
// The character set up for the controllers' tests: a game scene opened as a run opens it, the
// character's parts at hand, and each mode in its own proving scene. Nothing has run yet: the
// first frame runs every controller's start and the enabled one's first update.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "game/player/ModeControllers.h"
#include "game/state/S_Instance.h"
#include "game/world/S_Rooms.h"
#include "tests/support/TestEngine.h"

namespace modetest {

// The five controllers on a character, in mode order.
inline std::array<PlayerController*, kModeCount> controllersOf(eng::GameObject& player) {
    std::array<PlayerController*, kModeCount> controllers{};
    for (const ModeInfo& m : kModes) controllers[size_t(m.mode)] = modeController(player, m.mode);
    return controllers;
}

// The registry's sprites of a mode, as the controllers copy them at construction.
inline const eng::Sprite* floorSprite(Mode mode) { return *modeInfo(mode).floorSprite; }
inline const eng::Sprite* airSprite(Mode mode) { return *modeInfo(mode).airSprite; }

inline std::string letter(Mode mode) { return std::string(1, modeInfo(mode).letter); }

// The registry reset and the game's types in a fresh engine, as a run opens: the starting skin
// resolved (skin 3 bought and selected instead of the basic one, when asked, as the menu does
// before the scene loads), then `scene` loaded. Nothing has run yet.
struct SceneRun {
    explicit SceneRun(const std::string& scene, double dt = 1.0 / 30.0, bool skin3 = false)
        : t(test::gameData(), dt) {
        S_Instance::Reset();
        if (skin3) {
            S_Instance::unlockedSkin3 = true;
            S_Instance::selectedSkinID = 3;
        }
        registerGameTypes(t.engine);
        resolveStartingSkin(t.engine);
        loaded = t.engine.loadSceneNow(scene);
    }
    test::TestEngine t;
    std::string loaded;
};

// The character "P_Player" of a loaded scene, with `mode`'s controller taken as the one in
// charge, and what the tests read of it. The practice course and the proving scenes both
// stand it up this way.
struct Character : SceneRun {
    Character(const std::string& scene, Mode mode, double dt = 1.0 / 30.0, bool skin3 = false)
        : SceneRun(scene, dt, skin3), mode(mode) {
        player = t.engine.find("P_Player");
        if (!player || !loaded.empty()) return;
        rb = player->getComponent<eng::Rigidbody2D>();
        controllers = controllersOf(*player);
        active = controllers[size_t(mode)];
        sprite = player->getComponent<eng::SpriteRenderer>();
    }

    // With `pinned`, each frame first holds the run's time scale at 1 (unless a death froze
    // it), so every frame lasts exactly the backend's frame time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (pinned) pinTimeScale();
            t.run(1);
        }
    }
    void finger(bool down) { t.backend.setFinger(down); }
    void pinTimeScale() {
        if (t.engine.time().timeScale() == 0) return;
        S_Instance::StockedTimeScale = 1;
        t.engine.time().setTimeScale(1);
    }
    void moveTo(float x, float y) { player->setPosition({x, y, 0}); }
    float vx() const { return rb->velocity().x; }
    float vy() const { return rb->velocity().y; }
    float x() const { return player->position().x; }
    float y() const { return player->position().y; }
    float scaleY() const { return player->localScale().y; }
    float gravity() const { return rb->gravityScale(); }
    const eng::Sprite* shown() const { return sprite->sprite(); }
    // The run stopped and frozen, as a death leaves it.
    bool died() { return S_Instance::PlayerSpeed == 0 && t.engine.time().timeScale() == 0; }
    // Root objects with this name, active or not.
    int count(const std::string& name) const {
        int n = 0;
        t.engine.forEachRoot([&](eng::GameObject& o) {
            n += o.name() == name;
            return true;
        });
        return n;
    }

    Mode mode;
    bool pinned = false;
    eng::GameObject* player = nullptr;
    eng::Rigidbody2D* rb = nullptr;
    std::array<PlayerController*, kModeCount> controllers{};
    PlayerController* active = nullptr;
    eng::SpriteRenderer* sprite = nullptr;
};

// A mode's controller in its own proving scene ("RoomProof_<letter>"): the mode's flat room
// placed at the chain position, the character standing on its entry at x 0.5, and the run's
// time scale held at 1.
struct ModeRun : Character {
    // `room`: a room template placed at the chain position; by default the mode's flat room.
    // `skin3`: skin 3 bought and selected instead of the basic one.
    explicit ModeRun(Mode mode, std::string room = {}, bool skin3 = false)
        : Character(lettered("RoomProof_", mode), mode, 1.0 / 30.0, skin3) {
        pinned = true;
        if (!player || !loaded.empty()) return;
        if (room.empty()) room = letter(mode) + "_Flat";
        t.engine.instantiate(t.engine.resources().templateNamed(room), {0, S_Rooms::kHeight, 0});
    }

    // Standing on the floor: two frames settle the landing that the first frame's physics makes.
    void stand() { frames(3); }
    // Lifted off the floor to y 3 and left to fall for two untouched frames: the floor's
    // contact has ended and the character sinks.
    void airborne() {
        stand();
        moveTo(x(), 3);
        finger(false);
        frames(2);
    }
};

// Each mode's run handed to fn, in mode order, with the mode named in any failure.
template <class Fn>
void forEveryMode(Fn&& fn) {
    for (const ModeInfo& m : kModes) {
        SCOPED_TRACE(testing::Message() << "mode " << m.letter);
        fn(m.mode);
    }
}

#define ASSERT_MODE_LOADED(run)              \
    ASSERT_EQ((run).loaded, "");             \
    ASSERT_NE((run).player, nullptr);        \
    ASSERT_NE((run).active, nullptr);        \
    ASSERT_NE((run).sprite, nullptr)

// A solid contact as the physics would report it to the character.
inline eng::Contact contactWith(eng::GameObject* other, const char* tag, eng::Vec2 normal) {
    eng::Contact c;
    c.other = other ? other->ref() : eng::ObjectRef{};
    c.otherTag = tag;
    c.pointCount = 1;
    c.points[0].normal = normal;
    return c;
}

} // namespace modetest
