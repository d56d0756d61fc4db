#pragma once
// Registers the component types of this module under their class names.
namespace eng {

class TypeRegistry;

void registerAudioTypes(TypeRegistry& types);

} // namespace eng
