#pragma once
// Which controllers on the character each kind of level object reaches, in the order it
// reaches them. Objects address every mode's controller by its own type and rely on the
// controller's isEnabled to pick the one in charge; which modes each kind reaches is in the
// table of modes (ModeReach), in mode order:
//   - zone flags (downers, the barrel detector): normal, then gravity, then thrust;
//   - the bumper's launch: normal, gravity, thrust, flip (never snake);
//   - the switch cube's death: the flip controller's, which kills in any mode.
#include "engine/core/GameObject.h"
#include "game/player/ModeControllers.h"

namespace addressed {

// fn(controller) for each controller of the modes that `reaches` picks, in mode order.
template <class Fn>
void reached(eng::GameObject& player, bool ModeReach::* reaches, Fn&& fn) {
    for (const ModeInfo& m : kModes)
        if (m.reach.*reaches)
            if (PlayerController* c = modeController(player, m.mode)) fn(*c);
}

// fn(controller) for each controller whose Platform_fall, IsNearBaril and CollisionOther
// level objects write.
template <class Fn>
void zoneFlags(eng::GameObject& player, Fn&& fn) {
    reached(player, &ModeReach::zoneFlags, fn);
}

// fn(controller) for each controller a bumper calls MegaJump on.
template <class Fn>
void launch(eng::GameObject& player, Fn&& fn) {
    reached(player, &ModeReach::launch, fn);
}

// The controller whose Death a switch cube calls. Death does not test isEnabled.
inline PlayerController* cubeDeath(eng::GameObject& player) {
    PlayerController* found = nullptr;
    reached(player, &ModeReach::cubeDeath, [&](PlayerController& c) {
        if (!found) found = &c;
    });
    return found;
}

} // namespace addressed
