/*
 * Ties "sprite" and "color" to the fields that drawing reads.
 */
#include "engine/ui/Image.h"

#include "engine/data/Fields.h"

namespace eng {

void Image::describe(Fields& f) {
    f("sprite", sprite_);
    f("color", color_);
}

} // namespace eng
