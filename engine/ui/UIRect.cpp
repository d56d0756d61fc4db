/*
 * Ties the data keys to the placement fields that childFrame() reads.
 */
#include "engine/ui/UIRect.h"

#include "engine/data/Fields.h"

namespace eng {

void UIRect::describe(Fields& f) {
    f("anchor", anchor_);
    f("pivot", pivot_);
    f("position", position_);
    f("size", size_);
    f("margin", margin_);
}

} // namespace eng
