#pragma once
// Where a UI object sits inside its parent's rect, in reference pixels (origin top-left, y down).
//
// Data:
//   "anchor"   (Vec2, default [0.5, 0.5]) a point of the parent rect, 0..1 from its top-left
//   "pivot"    (Vec2, default [0.5, 0.5]) a point of this rect, 0..1 from its top-left, that is
//              put at anchor + position
//   "position" (Vec2, default [0, 0]) pixels from the anchor point to the pivot
//   "size"     (Vec2, default [0, 0]) pixels; a component of 0 or less fills the parent on that
//              axis, inset by "margin" on both sides and shifted by "position"
//   "margin"   (float, default 0) used only on a filling axis
//
// An object under a canvas without a UIRect takes its parent's rect. The layout itself lives in
// engine/ui/Layout.h.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class UIRect : public Component {
public:
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    float margin() const { return margin_; }
    void setMargin(float m) { margin_ = m; }

    void describe(Fields& f) override;

private:
    Vec2 anchor_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 position_;
    Vec2 size_;
    float margin_ = 0;
};

} // namespace eng
