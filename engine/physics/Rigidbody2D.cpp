#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"

namespace eng {

void Rigidbody2D::describe(Fields& f) {
    f.choice("bodyType", type_,
             {{"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}});
    f("mass", mass_);
    f("gravityScale", gravityScale_);
    f("fixedRotation", fixedRotation_);
    f("linearDrag", linearDrag_);
    f("velocity", pendingVelocity_);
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
        body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    } else if (mass_ > 0) {
        pendingVelocity_ = pendingVelocity_ + impulse * (1.0f / mass_);
    }
}

void Rigidbody2D::travel(Vec2 delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    if (body_) {
        travel_ = travel_ + delta;
        return;
    }
    Vec3 p = gameObject().position();
    gameObject().setPosition({p.x + delta.x, p.y + delta.y, p.z});
}

void Rigidbody2D::onEnable() { engine().physics().bodyEnabled(*this); }
void Rigidbody2D::onDisable() { engine().physics().bodyDisabled(*this); }

} // namespace eng
