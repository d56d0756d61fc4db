/*
 * Ties the data key "sortOrder" to the field that orders canvases.
 */
#include "engine/ui/Canvas.h"

#include "engine/data/Fields.h"

namespace eng {

void Canvas::describe(Fields& f) { f("sortOrder", sortOrder_); }

} // namespace eng
