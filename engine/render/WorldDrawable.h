#pragma once
// What the Renderer draws in the world: a component that appends its own items to the draw
// list. Drawn lowest sortingOrder first; equal orders keep scene order. Only components
// enabled on active objects are drawn.
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace eng {

class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual int sortingOrder() const = 0;
    // Appends this frame's items as `view` sees them. Items wholly off screen may be left out.
    virtual void draw(const CameraView& view, DrawList& list) const = 0;
};

} // namespace eng
