#pragma once
// Mode portals. When the character's collider ("Player_Pawn") enters one, the run stops
// (it leaves the scene: PlayerSpeed 0), the scene closes ("Start" on the scene-transition animator), the
// character loses its horizontal velocity, and one game second later the portal's scene
// replaces this one. Score, coins and the time scale live in the registry and carry over;
// other colliders are ignored. A portal to the scene already loaded reloads it.
//
// The five portals differ only in the scene they load, so they are one class template here,
// each instance a type the data files name.
#include <algorithm>
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace eng {
class Animator;
}

class ModePortal : public eng::Component {
public:
    // Game seconds between the entry and the load.
    static constexpr float kLoadDelay = 1;

    void start() override;
    void onTriggerEnter(const eng::Contact& contact) override;

    eng::ObjectRef Camera_ref;
    eng::ObjectRef Player_ref;
    eng::Ref<eng::Animator> transition;

protected:
    explicit ModePortal(const char* scene) : scene_(scene) {}

private:
    eng::Coroutine LoadLevel();
    const char* scene_;
};

// A scene name as a template argument, so each portal is a type of its own.
template <size_t N>
struct SceneName {
    constexpr SceneName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

template <SceneName Scene>
class PortalTo : public ModePortal {
public:
    PortalTo() : ModePortal(Scene.text) {}
};

using S_Portal_N = PortalTo<"Scene_N">;
using S_Portal_G = PortalTo<"Scene_G">;
using S_Portal_T = PortalTo<"Scene_T">;
using S_Portal_F = PortalTo<"Scene_F">;
using S_Portal_S = PortalTo<"Scene_S">;

// Marks a mode scene; it has no fields and does nothing.
class S_GamemodeManager : public eng::Component {};
