#pragma once
// Which controllers on the character each kind of level object reaches, in the order it
// reaches them. Objects address every mode's controller by its own type and rely on the
// controller's isEnabled to pick the one in charge; the lists live here once, so a mode's
// controller joins every object kind in one place.
//   - zone flags (downers, the barrel detector): normal, then gravity, then thrust;
//   - the bumper's launch: normal, gravity, thrust, flip (never snake);
//   - the switch cube's death: the flip controller's, which kills in any mode.
#include "engine/core/GameObject.h"
#include "game/player/S_Player.h"
#include "game/player/S_Player_Flip.h"
#include "game/player/S_Player_Gravity.h"
#include "game/player/S_Player_Thrust.h"

namespace addressed {

// fn(controller) for each controller whose Platform_fall, IsNearBaril and CollisionOther
// level objects write.
template <class Fn>
void zoneFlags(eng::GameObject& player, Fn&& fn) {
    if (auto* c = player.getComponent<S_Player>()) fn(*c);
    if (auto* c = player.getComponent<S_Player_Gravity>()) fn(*c);
    if (auto* c = player.getComponent<S_Player_Thrust>()) fn(*c);
}

// fn(controller) for each controller a bumper calls MegaJump on.
template <class Fn>
void launch(eng::GameObject& player, Fn&& fn) {
    if (auto* c = player.getComponent<S_Player>()) fn(*c);
    if (auto* c = player.getComponent<S_Player_Gravity>()) fn(*c);
    if (auto* c = player.getComponent<S_Player_Thrust>()) fn(*c);
    if (auto* c = player.getComponent<S_Player_Flip>()) fn(*c);
}

// The controller whose Death a switch cube calls. Death does not test isEnabled.
inline PlayerController* cubeDeath(eng::GameObject& player) { return player.getComponent<S_Player_Flip>(); }

} // namespace addressed
