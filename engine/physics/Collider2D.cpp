/*
 * Turns collider components into Box2D fixtures. Enabling or disabling a collider only notifies
 * the world's Physics module; the shapes are made in addFixtures, which takes a body and the
 * collider-to-body mapping and works scale, rotation and offset into the shape itself. Each shape
 * then goes through createFixture, which adds friction, trigger flag and owner and records the
 * result in fixtures_. The describe methods bind the data file's fields and the ranges they must
 * keep.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

namespace {
// The length of a matrix column is the scale along that local axis whatever the rotation: column
// (3, 4) gives 5.
float columnLength(float x, float y) { return std::sqrt(x * x + y * y); }
b2Vec2 b2(Vec2 v) { return {v.x, v.y}; }
} // namespace

void Collider2D::describe(Fields& f) {
    f("isTrigger", isTrigger_);
    f("offset", offset_);
    f("friction", friction_).require("friction", friction_ >= 0, "0 or more");
}

void Collider2D::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    bool inWorld = registered_;
    // Taken out under the old flag and put back under the new one, because createFixture reads
    // isTrigger_ only when it makes a fixture.
    if (inWorld) world().module<Physics>().colliderDisabled(*this);
    isTrigger_ = trigger;
    if (inWorld) world().module<Physics>().colliderEnabled(*this);
}

void Collider2D::onEnable() { world().module<Physics>().colliderEnabled(*this); }
void Collider2D::onDisable() { world().module<Physics>().colliderDisabled(*this); }

b2Fixture* Collider2D::createFixture(b2Body* body, const void* shape) {
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    // Box2D's mass and broad-phase arithmetic breaks down (it asserts) for shapes far beyond
    // any level's size; such a collider is a data fault, so it says so and stays out.
    b2AABB box;
    def.shape->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    b2Vec2 extent = box.upperBound - box.lowerBound;
    // Written as a negated "less than" so that a NaN extent, which fails every comparison, is
    // refused too.
    if (!(extent.x < kMaximumExtent && extent.y < kMaximumExtent)) {
        log().error("collider on \"" + gameObject().name() + "\" is too large for the physics world; ignored");
        return nullptr;
    }
    def.isSensor = isTrigger_;
    def.friction = friction_;
    // Mass comes from the Rigidbody2D; density only spreads it over the solid shapes.
    def.density = isTrigger_ ? 0.0f : 1.0f;
    // The fixture keeps the address of a member of this component, so the component must stay
    // where it is while the fixture exists.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&owner_);
    b2Fixture* fixture = body->CreateFixture(&def);
    fixtures_.push_back(fixture);
    return fixture;
}

void BoxCollider2D::describe(Fields& f) {
    Collider2D::describe(f);
    f("size", size_).require("size", size_.x > 0 && size_.y > 0, "greater than 0 in both directions");
}

void BoxCollider2D::addFixtures(b2Body* body, const Affine& toBody) {
    Vec2 centre = toBody.apply(offset());
    // Half extents have a floor: size 1 at scale 0.004 would give 0.002 and becomes 0.005, so even
    // a zero scale leaves a box with area.
    float hx = std::max(size_.x * 0.5f * columnLength(toBody.a, toBody.b), 0.005f);
    float hy = std::max(size_.y * 0.5f * columnLength(toBody.c, toBody.d), 0.005f);
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, b2(centre), std::atan2(toBody.b, toBody.a));
    createFixture(body, &shape);
}

void CircleCollider2D::describe(Fields& f) {
    Collider2D::describe(f);
    f("radius", radius_).require("radius", radius_ > 0, "greater than 0");
}

void CircleCollider2D::addFixtures(b2Body* body, const Affine& toBody) {
    b2CircleShape shape;
    shape.m_p = b2(toBody.apply(offset()));
    // A Box2D circle cannot be an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
    // becomes 1.5.
    shape.m_radius = radius_ * std::max(columnLength(toBody.a, toBody.b), columnLength(toBody.c, toBody.d));
    createFixture(body, &shape);
}

void CapsuleCollider2D::describe(Fields& f) {
    Collider2D::describe(f);
    f("size", size_).require("size", size_.x > 0 && size_.y > 0, "greater than 0 in both directions");
    // The stored flag is the opposite of the bound one, so a local carries the value into choice()
    // and back.
    bool vertical = !horizontal_;
    f.choice("direction", vertical, {{"Vertical", true}, {"Horizontal", false}});
    horizontal_ = !vertical;
}

void CapsuleCollider2D::addFixtures(b2Body* body, const Affine& toBody) {
    float sx = columnLength(toBody.a, toBody.b);
    float sy = columnLength(toBody.c, toBody.d);
    float w = size_.x * sx, h = size_.y * sy;
    float angle = std::atan2(toBody.b, toBody.a);
    Vec2 centre = toBody.apply(offset());
    float along = horizontal_ ? w : h;   // length of the capsule's axis
    float across = horizontal_ ? h : w;  // its thickness
    // As thin as a box may be: a capsule without thickness would make a box part without
    // area, which Box2D refuses by aborting.
    float r = std::max(across * 0.5f, 0.005f);
    // The straight part between the round ends. An upright 0.5 by 2 capsule at scale 1 has r 0.25
    // and core 1.5: circles centred 0.75 above and below the centre reach the full height of 2.
    float core = std::max(along - across, 0.0f);
    Vec2 axis = horizontal_ ? Vec2{std::cos(angle), std::sin(angle)} : Vec2{-std::sin(angle), std::cos(angle)};
    if (core > 0) {
        b2PolygonShape box;
        float hx = horizontal_ ? core * 0.5f : r, hy = horizontal_ ? r : core * 0.5f;
        box.SetAsBox(hx, hy, b2(centre), angle);
        createFixture(body, &box);
    }
    for (float end : {-0.5f, 0.5f}) {
        b2CircleShape circle;
        circle.m_p = b2(centre + axis * (core * end));
        circle.m_radius = r;
        createFixture(body, &circle);
        // A capsule no longer than it is thick has no core; both ends would fall on the centre, so
        // one circle is enough.
        if (core == 0) break;
    }
}

void PlatformEffector2D::describe(Fields& f) {
    f("rotationalOffset", rotationalOffset);
    f("surfaceArc", surfaceArc).require("surfaceArc", surfaceArc >= 0 && surfaceArc <= 360, "between 0 and 360");
}

// Collider2D itself is not registered: it is abstract, and add() needs a type it can construct.
void registerPhysicsTypes(TypeRegistry& types) {
    types.add<Rigidbody2D>("Rigidbody2D");
    types.add<BoxCollider2D>("BoxCollider2D");
    types.add<CircleCollider2D>("CircleCollider2D");
    types.add<CapsuleCollider2D>("CapsuleCollider2D");
    types.add<PlatformEffector2D>("PlatformEffector2D");
    types.add<HingeJoint2D>("HingeJoint2D");
}

} // namespace eng
