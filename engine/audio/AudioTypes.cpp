#include "engine/audio/AudioSource.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void registerAudioTypes(TypeRegistry& types) { types.add<AudioSource>("AudioSource"); }

} // namespace eng
