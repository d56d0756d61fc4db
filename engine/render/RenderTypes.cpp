/*
 * Enters four components in the registry under the strings that a button's "Type.Method" is
 * matched against, so changing one breaks such data.
 */
#include "engine/render/RenderTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void registerRenderTypes(TypeRegistry& types) {
    types.add<Camera>("Camera");
    types.add<SpriteRenderer>("SpriteRenderer");
    types.add<ParticleSystem>("ParticleSystem");
    types.add<Animator>("Animator");
}

} // namespace eng
