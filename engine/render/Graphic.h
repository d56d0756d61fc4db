#pragma once
// Something with a colour an Animator can drive: a world SpriteRenderer, a UI Image or Text.
// Defined here so that the animator needs no UI header; the UI's graphics derive from it too.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Graphic : public Component {
public:
    // The colour that multiplies the image or text; alpha 0 draws nothing. A change shows
    // from the next draw.
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
};

} // namespace eng
