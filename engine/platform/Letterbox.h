#pragma once
// Fitting the reference area (DrawList.h: 1280x720 reference pixels) into a window of any
// shape: the largest uniform scale that keeps all of it visible, centred, with bars on the
// two sides that do not fill. fitLetterbox() is pure, so the same mapping serves drawing
// (reference -> window) and input (window -> reference, so a press lands on the button drawn
// under it). A point in a bar maps outside 0..1280 x 0..720, where no button is.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

struct Letterbox {
    float scale = 1;    // window pixels per reference pixel, > 0
    float offsetX = 0;  // window pixel where the reference area's left edge lies, whole
    float offsetY = 0;  // window pixel where its top edge lies, whole

    constexpr float width() const { return kReferenceWidth * scale; }   // window pixels
    constexpr float height() const { return kReferenceHeight * scale; }

    constexpr Vec2 toWindow(Vec2 reference) const {
        return {offsetX + reference.x * scale, offsetY + reference.y * scale};
    }
    constexpr Vec2 toReference(Vec2 window) const {
        return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
    }
};

// A window with no area (minimised, or a 0 reported mid-resize) is treated as 1x1 so the
// scale stays positive and toReference never divides by zero. Offsets are whole pixels so
// the area's edges, and with them the pixel art inside it, sit on the pixel grid.
inline Letterbox fitLetterbox(int windowWidth, int windowHeight) {
    float w = static_cast<float>(std::max(windowWidth, 1));
    float h = static_cast<float>(std::max(windowHeight, 1));
    Letterbox box;
    box.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    box.offsetX = std::max(0.0f, std::round((w - box.width()) / 2));
    box.offsetY = std::max(0.0f, std::round((h - box.height()) / 2));
    return box;
}

} // namespace eng
