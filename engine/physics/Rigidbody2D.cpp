/*
 * Keeps a body's settings and motion in the component's own fields while no Box2D body exists, and
 * passes changes on to the body once there is one. Velocity and impulses given early gather in
 * pendingVelocity_, so callers need not know whether the body has been made. Enabling and
 * disabling tell the Physics module, which as a friend class can reach the private fields.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"

namespace eng {

void Rigidbody2D::describe(Fields& f) {
    f.choice("bodyType", type_,
             {{"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}});
    // Limits far beyond any level's needs, but inside what Box2D's float arithmetic survives:
    // a gravity scale of 1e38 or a mass of 0 turns positions into NaN within a frame.
    f("mass", mass_).require("mass", mass_ > 0 && mass_ <= 1e6f, "greater than 0 and at most 1e6");
    // A comparison with NaN is false, so this condition, like the other numeric limits here, fails
    // for NaN too.
    f("gravityScale", gravityScale_)
        .require("gravityScale", std::fabs(gravityScale_) <= 1000, "between -1000 and 1000");
    f("fixedRotation", fixedRotation_);
    f("linearDrag", linearDrag_).require("linearDrag", linearDrag_ >= 0 && linearDrag_ <= 1e6f, "between 0 and 1e6");
    f("velocity", pendingVelocity_)
        .require("velocity", std::fabs(pendingVelocity_.x) <= 1e5f && std::fabs(pendingVelocity_.y) <= 1e5f,
                 "at most 1e5 in each direction");
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (body_)
        body_->SetLinearVelocity(b2Vec2(v.x, v.y));
    else
        pendingVelocity_ = v;
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (body_) body_->SetFixedRotation(fixed);
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
    if (body_) {
        // The last argument wakes a sleeping body, which would otherwise ignore the impulse.
        body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    } else if (mass_ > 0) {
        // With mass 2, an impulse of (4, 0) adds (2, 0) to the velocity.
        pendingVelocity_ = pendingVelocity_ + impulse * (1.0f / mass_);
    }
}

void Rigidbody2D::travel(Vec2 delta) {
    // Travel is summed, so one NaN or infinite share would spoil the whole sum.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    if (body_) {
        travel_ = travel_ + delta;
        return;
    }
    Vec3 p = gameObject().position();
    gameObject().setPosition({p.x + delta.x, p.y + delta.y, p.z});
}

void Rigidbody2D::onEnable() { world().module<Physics>().bodyEnabled(*this); }
void Rigidbody2D::onDisable() { world().module<Physics>().bodyDisabled(*this); }

} // namespace eng
