/*
 * Once the character passes kShiftX, the object list is refreshed and the character's x is
 * subtracted from the physics origin, the root objects and the trail particles alike, which keeps
 * their distances along x. start has to come first, as it finds the character and computes
 * distanceSqr.
 */
#include "game/world/S_WorldShift.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"

std::vector<eng::ObjectRef> S_WorldShift::gameObjects;
eng::Ref<eng::ParticleSystem> S_WorldShift::trailSystem;

namespace {
void listEveryObject(const eng::Engine& engine, std::vector<eng::ObjectRef>& out) {
    out.clear();
    for (eng::GameObject* o : engine.allObjects()) out.push_back(o->ref());
}
} // namespace

void S_WorldShift::describe(eng::Fields& f) {
    f("distance", distance);
    f("collectObjectsOnce", collectObjectsOnce);
    f("checkParticles", checkParticles);
    f("trailRenderer", trailRenderer);
}

void S_WorldShift::start() {
    Player_ref = engine().find("P_Player");
    distanceSqr = distance * distance;
    if (collectObjectsOnce) CollectObjectsOnce();
    if (eng::GameObject* trail = trailRenderer.get()) {
        trailSystem = trail->getComponent<eng::ParticleSystem>();
        if (trailSystem && particles.size() < size_t(trailSystem->maxParticles()))
            particles.assign(size_t(trailSystem->maxParticles()), eng::Particle{});
    }
}

void S_WorldShift::update() {
    eng::GameObject* player = Player_ref.get();
    if (!player || player->position().x <= kShiftX) return;
    CollectObjectsOnce();
    ManageFloatingOrigin();
}

void S_WorldShift::CollectObjectsOnce() { listEveryObject(engine(), gameObjects); }

void S_WorldShift::ManageFloatingOrigin() {
    // Copied before anything moves: the character is in the list too, and rereading its x inside
    // the loop would shift later objects differently.
    eng::Vec3 p = Player_ref->position();
    // Squares are compared, so no root is needed. At distance 100, x = 151 already gives 22801
    // against 10000 and the shift goes ahead; at distance 200 it would wait, as 40000 is not
    // reached.
    if (p.x * p.x + p.y * p.y + p.z * p.z <= distanceSqr) return;
    std::vector<eng::ObjectRef>* walk = &gameObjects;
    if (!collectObjectsOnce) {
        listEveryObject(engine(), objects);
        walk = &objects;
    }
    engine().physics().shiftOrigin({-p.x, 0});
    for (const eng::ObjectRef& r : *walk) {
        eng::GameObject* o = r.get();
        // A reference may have died since it was listed, and a child already follows its root, so
        // shifting it as well would move it twice.
        if (!o || o->parent()) continue;
        eng::Vec3 q = o->position();
        o->setPosition({q.x - p.x, q.y, 0});
    }
    if (!checkParticles || !trailRenderer || !trailSystem) return;
    // The buffer was sized once for the trail's maximum; a system that grew since gets a
    // bigger one rather than losing particles.
    if (particles.size() < size_t(trailSystem->maxParticles()))
        particles.assign(size_t(trailSystem->maxParticles()), eng::Particle{});
    // Only the first n entries are live; the same n goes back to setParticles.
    int n = trailSystem->getParticles(particles.data(), int(particles.size()));
    for (int i = 0; i < n; ++i) {
        eng::Vec3& q = particles[i].position;
        q = {q.x - p.x, q.y, 0};
    }
    trailSystem->setParticles(particles.data(), n);
}
