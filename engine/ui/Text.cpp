/*
 * Ties a label's data keys to its fields, and on waking logs a font size below the minimum without
 * changing it.
 */
#include "engine/ui/Text.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace eng {

void Text::describe(Fields& f) {
    f("text", text_);
    f("fontSize", fontSize_);
    f("color", color_);
    f.choice("align", align_, {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
    f("wrap", wrap_);
}

void Text::awake() {
    if (fontSize_ >= kMinimumFontSize) return;
    // snprintf cuts the message at 159 characters, so a long object name cannot overrun the
    // buffer.
    char line[160];
    std::snprintf(line, sizeof line, "Text on \"%s\": fontSize %g is below %g px, too small to read on a phone",
                  gameObject().name().c_str(), fontSize_, kMinimumFontSize);
    log().warning(line);
}

} // namespace eng
