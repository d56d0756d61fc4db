#pragma once
// Screen-space layout: the rect of every UI object, in reference pixels (DrawList.h).
//
// A canvas's rect is the whole reference area. A child's rect is placed inside its parent's by
// its UIRect (UIRect.h), or is the parent's own when it has none. An object's local scale (x, y)
// then scales its rect, and everything under it, about its pivot, so an animator may pulse a
// button; rotation is not applied to UI. Nothing is cached: the rect follows the UIRect fields
// and scales as they are when asked.
#include "engine/core/Math.h"

namespace eng {

class GameObject;

struct ScreenRect {
    float x = 0, y = 0;          // top-left corner
    float width = 0, height = 0;  // never negative

    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges on the left and top are inside, those on the right and bottom are not, so two
    // rects that share an edge never both take a press on it.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const ScreenRect&) const = default;
};

// One object's place in the layout: its rect before the scales of it and its ancestors (in the
// frame its children are laid out in), and the mapping from that frame to the screen.
struct UiFrame {
    ScreenRect local;
    Vec2 scale{1, 1};  // screen = scale * local + offset
    Vec2 offset;

    ScreenRect screen() const;
    // Negative scales mirror the image.
    bool flipX() const { return scale.x < 0; }
    bool flipY() const { return scale.y < 0; }
};

// The frame of a canvas: the whole reference area, unscaled.
UiFrame canvasFrame();
// The frame of `child` given its parent's.
UiFrame childFrame(const UiFrame& parent, const GameObject& child);
// The frame of any object, laid out from the nearest canvas above it (or from the root of its
// tree when there is none, as if that were a canvas).
UiFrame uiFrame(const GameObject& object);
// Where the object is on the screen.
ScreenRect screenRect(const GameObject& object);

} // namespace eng
