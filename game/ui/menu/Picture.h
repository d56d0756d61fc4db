#pragma once
// The menus' pictures are UI Images (on a screen) or SpriteRenderers (in the world); these
// reach whichever the object carries. Setting no sprite hides the picture rather than
// leaving an Image's plain colour rect in its place.
#include "engine/core/GameObject.h"
#include "engine/data/Sprite.h"

namespace Picture {

// Sets the sprite of the object's Image, else of its SpriteRenderer. False when the object
// is missing or has neither.
bool set(eng::GameObject* object, const eng::Sprite* sprite);
// The sprite it shows now; null when none or no such object.
const eng::Sprite* get(const eng::GameObject* object);

} // namespace Picture
