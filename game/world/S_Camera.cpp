/*
 * Copies the character's x plus Offset_x each frame, holding z at -10; an unset Player_ref leaves
 * the camera still.
 */
#include "game/world/S_Camera.h"

#include "engine/data/Fields.h"

void S_Camera::describe(eng::Fields& f) {
    f("Player_ref", Player_ref);
    f("Offset_x", Offset_x);
}

void S_Camera::lateUpdate() {
    if (!Player_ref) return;
    eng::Vec3 p = gameObject().position();
    gameObject().setPosition({Player_ref->position().x + Offset_x, p.y, -10});
}
