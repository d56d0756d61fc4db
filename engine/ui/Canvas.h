#pragma once
// The root of a piece of screen-space UI. Everything under it is laid out in reference pixels
// (DrawList.h) and drawn on top of the world after it: canvases in ascending sortOrder, ties in
// scene order, and inside one canvas each object after its parent, siblings in order. The
// canvas's own rect is the whole reference area. A canvas placed under another canvas is drawn
// as part of that one and only resets the rect.
//
// Data: "sortOrder" (int, default 0).
#include "engine/core/Component.h"

namespace eng {

class Canvas : public Component {
public:
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    void describe(Fields& f) override;

private:
    int sortOrder_ = 0;
};

} // namespace eng
