#pragma once
// A physics body on its object. The object's transform leads: moving the object moves the
// body before the next step; after each step the body's position is written back. Gravity
// is (0, -9.81) times the body's gravity scale, so a negative scale pulls upward.
#include "engine/physics/PhysicsKinds.h"

class b2Body;

namespace eng {

class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };

    void describe(Fields& f) override;
    uint32_t kinds() const override { return kIsBody; }

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // An immediate change of momentum (velocity changes by impulse / mass).
    void addImpulse(Vec2 impulse);
    // Moves the body by `delta` over this frame's physics steps, an equal share before each,
    // so that whatever stands in the way is met and reported instead of jumped over. Setting
    // the object's position instead is a teleport. Travel left when the frame's stepping ends
    // early (a death) is dropped. Without a body in the world the object moves at once.
    void travel(Vec2 delta);
    float mass() const { return mass_; }
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    BodyType bodyType() const { return type_; }
    b2Body* body() const { return body_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;
    b2Body* body_ = nullptr;
    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    bool fixedRotation_ = false;
    float linearDrag_ = 0;
    Vec2 pendingVelocity_;  // kept until the body exists
    Vec2 travel_;           // still to cover in this frame's steps
    bool held_ = false;     // enabled, waiting for the next frame (Physics::hold)
};

} // namespace eng
