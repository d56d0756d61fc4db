#pragma once
// Registers the component types of this module under their class names.
namespace eng {

class TypeRegistry;

void registerUiTypes(TypeRegistry& types);

} // namespace eng
