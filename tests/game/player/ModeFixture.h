#pragma once
// The five mode controllers in their own proving scenes ("RoomProof_<mode>"): the mode's
// flat room placed at the chain position, the character standing on its entry at x 0.5 with
// that mode's controller in charge, and the run's time scale held at 1 so every frame lasts
// the backend's 1/30 s. Nothing has run yet: the first frame runs every controller's start
// and the enabled one's first update.
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "game/player/S_Player.h"
#include "game/player/S_Player_Flip.h"
#include "game/player/S_Player_Gravity.h"
#include "game/player/S_Player_Snake.h"
#include "game/player/S_Player_Thrust.h"
#include "game/state/S_Instance.h"
#include "game/world/S_Rooms.h"
#include "tests/support/TestEngine.h"

namespace modetest {

// The five controllers on a character, in mode order N, G, T, F, S.
inline std::array<PlayerController*, 5> controllersOf(eng::GameObject& player) {
    return {player.getComponent<S_Player>(), player.getComponent<S_Player_Gravity>(),
            player.getComponent<S_Player_Thrust>(), player.getComponent<S_Player_Flip>(),
            player.getComponent<S_Player_Snake>()};
}

inline const char kModes[] = "NGTFS";

inline int indexOf(char mode) { return int(std::string(kModes).find(mode)); }

// The registry's sprites of a mode, as the controllers copy them at construction.
inline const eng::Sprite* floorSprite(char mode) {
    const eng::Sprite* sprites[] = {S_Instance::N_FloorSprite, S_Instance::G_FloorSprite, S_Instance::T_FloorSprite,
                                    S_Instance::F_FloorSprite, S_Instance::S_FloorSprite};
    return sprites[indexOf(mode)];
}
inline const eng::Sprite* airSprite(char mode) {
    const eng::Sprite* sprites[] = {S_Instance::N_AirSprite, S_Instance::G_AirSprite, S_Instance::T_AirSprite,
                                    S_Instance::F_AirSprite, S_Instance::S_AirSprite};
    return sprites[indexOf(mode)];
}

// A game scene as a run opens it: the registry reset, the game's types, the starting skin.
struct SceneRun {
    explicit SceneRun(const std::string& scene) : t(test::gameData()) {
        S_Instance::Reset();
        registerGameTypes(t.engine);
        resolveStartingSkin(t.engine);
        loaded = t.engine.loadSceneNow(scene);
    }
    test::TestEngine t;
    std::string loaded;
};

struct ModeRun {
    // `room`: a room template placed at the chain position; by default the mode's flat room.
    // `skin3`: skin 3 bought and selected instead of the basic one, resolved before the scene
    // loads as the menu does.
    explicit ModeRun(char mode, std::string room = {}, bool skin3 = false) : mode(mode), t(test::gameData()) {
        S_Instance::Reset();
        if (skin3) {
            S_Instance::unlockedSkin3 = true;
            S_Instance::selectedSkinID = 3;
        }
        registerGameTypes(t.engine);
        resolveStartingSkin(t.engine);
        loaded = t.engine.loadSceneNow(std::string("RoomProof_") + mode);
        player = t.engine.find("P_Player");
        if (!player || !loaded.empty()) return;
        if (room.empty()) room = std::string(1, mode) + "_Flat";
        t.engine.instantiate(t.engine.resources().templateNamed(room), {0, S_Rooms::kHeight, 0});
        rb = player->getComponent<eng::Rigidbody2D>();
        controllers = controllersOf(*player);
        active = controllers[indexOf(mode)];
        sprite = player->getComponent<eng::SpriteRenderer>();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            pinTimeScale();
            t.run(1);
        }
    }
    void finger(bool down) { t.backend.setFinger(down); }
    void pinTimeScale() {
        if (t.engine.time().timeScale() == 0) return;  // a death froze the run
        S_Instance::StockedTimeScale = 1;
        t.engine.time().setTimeScale(1);
    }
    float vy() const { return rb->velocity().y; }
    float x() const { return player->position().x; }
    float y() const { return player->position().y; }
    float scaleY() const { return player->localScale().y; }
    float gravity() const { return rb->gravityScale(); }
    const eng::Sprite* shown() const { return sprite->sprite(); }
    // Standing on the floor: two frames settle the landing that the first frame's physics makes.
    void stand() { frames(3); }
    // Lifted off the floor to y 3 and left to fall for two untouched frames: the floor's
    // contact has ended and the character sinks.
    void airborne() {
        stand();
        player->setPosition({x(), 3, 0});
        finger(false);
        frames(2);
    }
    bool died() { return S_Instance::PlayerSpeed == 0 && t.engine.time().timeScale() == 0; }

    char mode;
    test::TestEngine t;
    std::string loaded;
    eng::GameObject* player = nullptr;
    eng::Rigidbody2D* rb = nullptr;
    std::array<PlayerController*, 5> controllers{};
    PlayerController* active = nullptr;
    eng::SpriteRenderer* sprite = nullptr;
};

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
