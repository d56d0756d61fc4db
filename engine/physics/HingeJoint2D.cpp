/*
 * Joins two bodies with a Box2D revolute joint on start and stores this component's address in the
 * joint's user data, by which the later query and teardown find it again.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

void HingeJoint2D::describe(Fields& f) { f("connectedBody", connectedBody); }

void HingeJoint2D::start() {
    auto* own = gameObject().getComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody.get();
    if (!own || !other || !own->body() || !other->body() || own == other) {
        log().error(gameObject().name() + ": HingeJoint2D needs a Rigidbody2D here and another as connectedBody");
        return;
    }
    // Initialize turns this world point into a local anchor on each body, so both bodies must
    // already stand in their starting pose.
    Vec3 pivot = other->gameObject().position();
    b2RevoluteJointDef def;
    def.Initialize(own->body(), other->body(), b2Vec2(pivot.x, pivot.y));
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    world().module<Physics>().world().CreateJoint(&def);
}

void* HingeJoint2D::findJoint() const {
    auto* own = gameObject().getComponent<Rigidbody2D>();
    if (!own || !own->body()) return nullptr;
    // A joint that Box2D has already removed is no longer in this list, so onDisable then finds
    // nothing and destroys nothing twice.
    for (b2JointEdge* e = own->body()->GetJointList(); e; e = e->next)
        if (e->joint->GetUserData().pointer == reinterpret_cast<uintptr_t>(this)) return e->joint;
    return nullptr;
}

bool HingeJoint2D::connected() const { return findJoint() != nullptr; }

void HingeJoint2D::onDisable() {
    if (void* joint = findJoint()) world().module<Physics>().world().DestroyJoint(static_cast<b2Joint*>(joint));
}

} // namespace eng
