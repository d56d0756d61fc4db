/*
 * Sets or reads an object's sprite through whichever picture component it has, trying the Image
 * first; on an object with both, the SpriteRenderer is left alone.
 */
#include "game/ui/menu/Picture.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace Picture {

bool set(eng::GameObject* object, const eng::Sprite* sprite) {
    if (!object) return false;
    if (auto* image = object->getComponent<eng::Image>()) {
        image->setSprite(sprite);
        // Switched both ways, so an Image hidden by a null sprite shows again with the next real
        // one.
        image->setEnabled(sprite != nullptr);
        return true;
    }
    if (auto* renderer = object->getComponent<eng::SpriteRenderer>()) {
        renderer->setSprite(sprite);
        return true;
    }
    return false;
}

// An Image without a sprite gives null here; the renderer is not tried after it.
const eng::Sprite* get(const eng::GameObject* object) {
    if (!object) return nullptr;
    if (auto* image = object->getComponent<eng::Image>()) return image->sprite();
    if (auto* renderer = object->getComponent<eng::SpriteRenderer>()) return renderer->sprite();
    return nullptr;
}

} // namespace Picture
