#pragma once
// The barrel detector: a trigger zone carried by the character. A "Baril" entering it sets
// IsNearBaril and CollisionOther (the barrel) on the normal, gravity and thrust controllers of
// Player_ref; a "Baril" leaving it clears IsNearBaril (CollisionOther stays), also when the
// barrel is destroyed by its explosion. The flag is not a count: with two barrels in reach, the
// first to leave clears it. Other colliders are ignored.
#include "engine/core/Component.h"

class S_NearDetector : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void onTriggerEnter(const eng::Contact& contact) override;
    void onTriggerExit(const eng::Contact& contact) override;

    eng::ObjectRef Player_ref;
};
