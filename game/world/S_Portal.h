#pragma once
// Mode portals. When the character's collider ("Player_Pawn") enters one, the run stops
// (it leaves the scene: PlayerSpeed 0), the scene closes ("Start" on the scene-transition animator), the
// character loses its horizontal velocity, and one game second later the portal's scene
// replaces this one. Score, coins and the time scale live in the registry and carry over;
// other colliders are ignored. A portal to the scene already loaded reloads it.
//
// The five portals differ only in the scene they load, so they are one class template here
// over the mode they lead into, each instance a type the data files name (the mode's portal
// name in the table of modes).
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/player/Modes.h"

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

template <Mode M>
class PortalTo : public ModePortal {
public:
    PortalTo() : ModePortal(modeInfo(M).scene) {}
};

using S_Portal_N = PortalTo<Mode::Normal>;
using S_Portal_G = PortalTo<Mode::Gravity>;
using S_Portal_T = PortalTo<Mode::Thrust>;
using S_Portal_F = PortalTo<Mode::Flip>;
using S_Portal_S = PortalTo<Mode::Snake>;

// Marks a mode scene; it has no fields and does nothing.
class S_GamemodeManager : public eng::Component {};
