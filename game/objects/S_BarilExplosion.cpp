/*
 * Finds the character once at start and pushes it when the barrel explodes. If the character is
 * gone, the effect and the removal still happen.
 */
#include "game/objects/S_BarilExplosion.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody2D.h"

void S_BarilExplosion::describe(eng::Fields& f) {
    f("ExplosionForceMulti", ExplosionForceMulti);
    f("Particles", Particles);
}

void S_BarilExplosion::start() { Player_ref = engine().find("P_Player"); }

void S_BarilExplosion::Explode() {
    eng::Vec3 barrel = gameObject().position();
    if (eng::GameObject* player = Player_ref.get()) {
        eng::Vec3 p = player->position();
        DistanceV = {p.x - barrel.x, p.y - barrel.y};
        float length = DistanceV.length();
        // On top of the barrel the direction is zero, which avoids a division by zero. With an
        // offset of (3, 4) and a force of 60, the push (36, 48) is clamped to (30, 48).
        eng::Vec2 unit = length > 1e-5f ? DistanceV * (1.0f / length) : eng::Vec2{};
        // Never backwards or downwards; the horizontal push is capped lower than the lift.
        eng::Vec2 impulse{std::clamp(unit.x * ExplosionForceMulti, 0.0f, 30.0f),
                          std::clamp(unit.y * ExplosionForceMulti, 0.0f, 60.0f)};
        if (auto* rb = player->getComponent<eng::Rigidbody2D>()) rb->addImpulse(impulse);
    }
    if (Particles) engine().instantiate(*Particles, barrel, 0);
    engine().destroy(gameObject().ref());
}
