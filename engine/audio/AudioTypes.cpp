/*
 * Binds the AudioSource class to its string name in the registry.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void registerAudioTypes(TypeRegistry& types) { types.add<AudioSource>("AudioSource"); }

} // namespace eng
