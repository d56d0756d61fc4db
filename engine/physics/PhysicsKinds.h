#pragma once
// The physics' kinds of component (see Component::kinds), so that it finds bodies, colliders,
// boxes and effectors among an object's components without a dynamic_cast for each.
#include <cstdint>

#include "engine/core/Component.h"

namespace eng {

enum PhysicsKind : uint32_t {
    kIsBody = kFirstKind,
    kIsCollider = kFirstKind << 1,
    kIsBox = kFirstKind << 2,
    kIsEffector = kFirstKind << 3,
};

} // namespace eng
