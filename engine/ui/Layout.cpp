/*
 * Works out where UI objects land on the screen. A UiFrame keeps a rect without its scales beside
 * the scale and offset that map it to the screen, so childFrame() lays a child out in unscaled
 * numbers and folds the child's own scale into that mapping. uiFrame() climbs to the nearest
 * canvas and repeats childFrame() on the way down.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace eng {

namespace {

struct Span {
    float start, length;
};

Span placeOnAxis(float parentStart, float parentLength, float anchor, float pivot, float position, float size,
                 float margin) {
    // Anchor and pivot play no part here: a parent of 0 to 100 with margin 10 and position 5 gives
    // start 15, length 80.
    if (size <= 0) return {parentStart + margin + position, std::max(0.0f, parentLength - 2 * margin)};
    return {parentStart + anchor * parentLength + position - pivot * size, size};
}

} // namespace

ScreenRect UiFrame::screen() const {
    // A negative scale swaps the two edges, hence min and abs below.
    float x0 = scale.x * local.x + offset.x, x1 = scale.x * (local.x + local.width) + offset.x;
    float y0 = scale.y * local.y + offset.y, y1 = scale.y * (local.y + local.height) + offset.y;
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

UiFrame canvasFrame() {
    UiFrame f;
    f.local = {0, 0, kReferenceWidth, kReferenceHeight};
    return f;
}

UiFrame childFrame(const UiFrame& parent, const GameObject& child) {
    if (child.getComponent<Canvas>()) return canvasFrame();
    const ScreenRect& in = parent.local;
    UiFrame f;
    f.local = in;
    Vec2 pivot{0.5f, 0.5f};
    if (const UIRect* r = child.getComponent<UIRect>()) {
        pivot = r->pivot();
        Span x = placeOnAxis(in.x, in.width, r->anchor().x, pivot.x, r->position().x, r->size().x, r->margin());
        Span y = placeOnAxis(in.y, in.height, r->anchor().y, pivot.y, r->position().y, r->size().y, r->margin());
        f.local = {x.start, y.start, x.length, y.length};
    }
    Vec3 s = child.localScale();
    Vec2 p{f.local.x + pivot.x * f.local.width, f.local.y + pivot.y * f.local.height};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // Keeps the pivot still on screen: with an unscaled parent, p.x 100 and s.x 2 the offset is
    // -100, and 2 * 100 - 100 is 100 again.
    f.offset = {parent.scale.x * p.x * (1 - s.x) + parent.offset.x, parent.scale.y * p.y * (1 - s.y) + parent.offset.y};
    return f;
}

UiFrame uiFrame(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        if (o->getComponent<Canvas>()) break;
    }
    UiFrame f = canvasFrame();
    // Starts past the chain's topmost object, which is the canvas frame itself, its own scale
    // unused.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) f = childFrame(f, **it);
    return f;
}

ScreenRect screenRect(const GameObject& object) { return uiFrame(object).screen(); }

} // namespace eng
