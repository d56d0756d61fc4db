#pragma once
// Colliders give an object a shape in the physics world. A collider belongs to the nearest
// Rigidbody2D on its object or an ancestor; without one it is static. A trigger collider
// reports overlaps (onTriggerEnter/Exit) instead of pushing. Disabling or destroying a
// collider ends its contacts and overlaps, and those ends are reported.
//
// Static, unrotated, solid boxes with the same tag and friction whose top and bottom edges
// line up and which touch end to end are merged into one fixture (a "ground run"), so a body
// sliding along them never catches on a seam.
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsKinds.h"

class b2Body;
class b2Fixture;

namespace eng {

class Collider2D;
class PlatformEffector2D;
class Rigidbody2D;
struct GroundRun;

// What a Box2D fixture's user data points at: a collider's own fixture, or a ground run's.
struct FixtureOwner {
    Collider2D* collider = nullptr;
    GroundRun* run = nullptr;
};

class Collider2D : public Component {
public:
    // Shapes wider or taller than this many world units are refused.
    static constexpr float kMaximumExtent = 1e5f;

    void describe(Fields& f) override;
    uint32_t kinds() const override { return kIsCollider; }

    bool isTrigger() const { return isTrigger_; }
    // A collider that is already in the world is rebuilt, which ends and begins its contacts.
    void setTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    float friction() const { return friction_; }

protected:
    void onEnable() override;
    void onDisable() override;

protected:
    // Adds this collider's shapes to `body`; `toBody` maps the collider's local space into
    // the body's frame (scale included).
    virtual void addFixtures(b2Body* body, const Affine& toBody) = 0;
    // Creates one fixture with this collider's material and trigger flag.
    b2Fixture* createFixture(b2Body* body, const void* shape);

private:
    friend class Physics;
    friend class GroundRuns;

    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    Rigidbody2D* attached_ = nullptr;
    PlatformEffector2D* effector_ = nullptr;
    b2Body* ownBody_ = nullptr;        // the static body of a collider without a Rigidbody2D
    GroundRun* run_ = nullptr;         // the ground run it belongs to (see GroundRuns)
    float runBox_[4] = {};             // left, right, bottom, top when it joined the run
    std::vector<b2Fixture*> fixtures_;
    Affine builtFrame_;                // the collider-to-body mapping the fixtures were built with
    bool registered_ = false;
    bool held_ = false;                // registered, waiting for the next frame (Physics::hold)
    uint64_t serial_ = 0;              // the order colliders first entered the world in
    FixtureOwner owner_;
};

class BoxCollider2D : public Collider2D {
public:
    void describe(Fields& f) override;
    uint32_t kinds() const override { return kIsCollider | kIsBox; }
    Vec2 size() const { return size_; }

private:
    friend class Physics;
    void addFixtures(b2Body* body, const Affine& toBody) override;
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    void describe(Fields& f) override;
    float radius() const { return radius_; }

private:
    void addFixtures(b2Body* body, const Affine& toBody) override;
    float radius_ = 0.5f;
};

// A box with round ends, upright by default. Round ends ride over seams and corners of the
// ground where a box would catch.
class CapsuleCollider2D : public Collider2D {
public:
    void describe(Fields& f) override;
    Vec2 size() const { return size_; }

private:
    void addFixtures(b2Body* body, const Affine& toBody) override;
    Vec2 size_{0.5f, 1};
    bool horizontal_ = false;
};

// Makes the colliders on its object one-way: bodies pass through from the far side and land
// on the near one. The near side faces up, turned by rotationalOffset degrees (180 turns it
// upside down, so a body resting on top falls through). A body that began to pass through
// keeps passing until it has left the collider.
class PlatformEffector2D : public Component {
public:
    void describe(Fields& f) override;
    uint32_t kinds() const override { return kIsEffector; }
    float rotationalOffset = 0;
    float surfaceArc = 180;
};

} // namespace eng
