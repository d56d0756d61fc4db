#pragma once
// Registers every component type the engine itself provides.
namespace eng {

class TypeRegistry;

void registerPhysicsTypes(TypeRegistry& types);
void registerRenderTypes(TypeRegistry& types);
void registerUiTypes(TypeRegistry& types);
void registerAudioTypes(TypeRegistry& types);

inline void registerEngineTypes(TypeRegistry& types) {
    registerPhysicsTypes(types);
    registerRenderTypes(types);
    registerUiTypes(types);
    registerAudioTypes(types);
}

} // namespace eng
