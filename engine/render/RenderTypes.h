#pragma once
// Registers the component types of this module under their class names.
namespace eng {

class TypeRegistry;

void registerRenderTypes(TypeRegistry& types);

} // namespace eng
