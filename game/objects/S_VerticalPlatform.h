#pragma once
// A drop-through platform. CancelCollision() turns the platform's one-way side upside down so
// the character standing on it falls through, pushes the character down, and turns the
// platform back after half a second of game time, or as soon as the character has left the
// platform's zone. A drop under way ignores further requests until that half second is over.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace eng {
class PlatformEffector2D;
}

class S_VerticalPlatform : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void onTriggerExit(const eng::Contact& contact) override;
    void CancelCollision();

    eng::ObjectRef Platform_ref;
    eng::ObjectRef Player_ref;

private:
    eng::Coroutine CollisionBack();
    eng::PlatformEffector2D* effector = nullptr;
    bool allreadyActive = false;
};
