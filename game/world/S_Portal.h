#pragma once
// Mode portals. When the character's collider ("Player_Pawn") enters one, the run stops
// (PlayerSpeed 0), the scene closes ("Start" on the scene-transition animator), the
// character loses its horizontal velocity, and one game second later the portal's scene
// replaces this one. Score, coins and the time scale live in the registry and carry over;
// other colliders are ignored. A portal to the scene already loaded reloads it.
//
// The five portals differ only in the scene they load, so they live here together, each a
// one-line class the data files name.
#include <string>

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

    const char* sceneName() const { return scene_; }

    eng::ObjectRef Camera_ref;
    eng::ObjectRef Player_ref;
    eng::Ref<eng::Animator> transition;

protected:
    explicit ModePortal(const char* scene) : scene_(scene) {}

private:
    eng::Coroutine LoadLevel();
    const char* scene_;
};

class S_Portal_N : public ModePortal {
public:
    S_Portal_N() : ModePortal("Scene_N") {}
};
class S_Portal_G : public ModePortal {
public:
    S_Portal_G() : ModePortal("Scene_G") {}
};
class S_Portal_T : public ModePortal {
public:
    S_Portal_T() : ModePortal("Scene_T") {}
};
class S_Portal_F : public ModePortal {
public:
    S_Portal_F() : ModePortal("Scene_F") {}
};
class S_Portal_S : public ModePortal {
public:
    S_Portal_S() : ModePortal("Scene_S") {}
};

// Marks a mode scene; it has no fields and does nothing.
class S_GamemodeManager : public eng::Component {};
