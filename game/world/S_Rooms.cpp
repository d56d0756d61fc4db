/*
 * Writes the position only when the height differs, also zeroing z.
 */
#include "game/world/S_Rooms.h"

void S_Rooms::update() {
    eng::Vec3 p = gameObject().position();
    if (p.y != kHeight) gameObject().setPosition({p.x, kHeight, 0});
}
