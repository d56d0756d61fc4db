/*
 * Maps world units to reference pixels from its object's position and its size, which loading and
 * the setter both keep above 0 because view() divides by it.
 */
#include "engine/render/Camera.h"

#include "engine/data/Fields.h"
#include "engine/core/SceneWalk.h"

namespace eng {

void Camera::describe(Fields& f) {
    f("orthographicSize", orthographicSize_);
    f("backgroundColor", backgroundColor_);
    // Written as a negation so that NaN is refused too.
    if (!(orthographicSize_ > 0)) throw DataError("field \"orthographicSize\": must be above 0");
}

void Camera::setOrthographicSize(float size) {
    if (size > 0) orthographicSize_ = size;
}

CameraView Camera::view() const {
    // Half the height spans orthographicSize units: 720 / (2 * 5.625) = 64.
    return {gameObject().position().xy(), kReferenceHeight / (2 * orthographicSize_)};
}

Camera* Camera::main(const World& world) {
    Camera* found = nullptr;
    visitActiveObjects(world, [&](GameObject& o) {
        for (auto& c : o.components())
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) {
                found = cam;
                // Ends the walk at the first match.
                return false;
            }
        return true;
    });
    return found;
}

} // namespace eng
