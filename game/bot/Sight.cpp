#include "game/bot/Sight.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/objects/S_Vent.h"
#include "game/objects/S_YellowCube.h"

namespace {
struct Found : b2QueryCallback {
    std::vector<b2Fixture*> fixtures;
    bool ReportFixture(b2Fixture* fixture) override {
        fixtures.push_back(fixture);
        return true;
    }
};

// A one-way platform turned upside down lets a body resting on it fall through: for a runner
// it is no floor at all.
bool facesDown(const eng::GameObject& o) {
    const auto* effector = o.getComponent<eng::PlatformEffector2D>();
    return effector && std::fabs(std::remainder(effector->rotationalOffset, 360.0f)) > 90;
}
} // namespace

std::vector<SeenBox> seeArea(eng::Engine& engine, const eng::GameObject& character, float left, float right,
                             float bottom, float top) {
    std::vector<SeenBox> seen;
    const auto* body = character.getComponent<eng::Rigidbody2D>();
    b2Body* own = body ? body->body() : nullptr;
    b2AABB area;
    area.lowerBound.Set(left, bottom);
    area.upperBound.Set(right, top);
    Found found;
    engine.physics().world().QueryAABB(&found, area);
    for (b2Fixture* f : found.fixtures) {
        if (f->GetBody() == own) continue;
        b2AABB box;
        // The fixture's own box, not the tree's fattened one, and without the skin Box2D keeps
        // around polygons: a corridor as tall as the character is one it fits through.
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        if (f->GetShape()->GetType() == b2Shape::e_polygon) {
            const float skin = f->GetShape()->m_radius;
            box.lowerBound += b2Vec2(skin, skin);
            box.upperBound -= b2Vec2(skin, skin);
        }
        const eng::Collider2D* collider = engine.physics().colliderAt(f, (box.lowerBound.x + box.upperBound.x) / 2);
        if (!collider) continue;
        const eng::GameObject& o = collider->gameObject();
        const auto* cube = o.getComponent<S_YellowCube>();
        SeenBox b{SeenBox::Kind::Solid, box.lowerBound.x, box.upperBound.x, box.lowerBound.y, box.upperBound.y};
        if (f->IsSensor()) {
            if (o.getComponent<S_Vent>()) {
                b.kind = SeenBox::Kind::Vent;
                seen.push_back(b);
            }
            if (!cube) continue;
            b.kind = SeenBox::Kind::Cube;
            b.solidNow = cube->solid();
        } else if (cube) {
            continue;  // the switched box, seen through the cube's trigger
        } else if (o.tag() == "Deadly") {
            b.kind = SeenBox::Kind::Deadly;
        } else if (o.tag() == "Baril") {
            b.kind = SeenBox::Kind::Barrel;
        } else if (o.tag() == "Platform") {
            if (facesDown(o)) continue;
            b.kind = SeenBox::Kind::Platform;
        }
        seen.push_back(b);
    }
    return seen;
}
