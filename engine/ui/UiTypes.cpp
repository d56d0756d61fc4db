/*
 * Pairs each UI component class with a string key written out by hand, so renaming a class in C++
 * leaves its registered name unchanged.
 */
#include "engine/ui/UiTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace eng {

void registerUiTypes(TypeRegistry& types) {
    types.add<Canvas>("Canvas");
    types.add<UIRect>("UIRect");
    types.add<Image>("Image");
    types.add<Text>("Text");
    types.add<Button>("Button");
}

} // namespace eng
