#include "game/bot/RunnerModel.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace {
constexpr float kGravity = 9.81f;
// The controllers' gravity scales: normal running and gliding, the gravity flip, thrust and
// the snake's turn.
constexpr float kRunGravity = 9;
constexpr float kGlideGravity = 0.5f;
constexpr float kFlipGravity = 15;
constexpr float kThrustGravity = 9;
constexpr float kSnakeGravity = 9;
// Overlaps thinner than this are touching, not hitting: Box2D keeps shapes about a hundredth of
// a unit apart, and a seen box is that much larger than its shape.
constexpr float kSkin = 0.02f;
// A box side met this far above the feet (or below the head) is stepped onto: the capsule's
// round end slides over it (its contact normal is still steeper than the fatal 0.6).
constexpr float kLip = 0.05f;
// Feet this close to a top stand on it.
constexpr float kStand = 0.03f;

bool blocks(const SeenBox& b, const RunnerState& s) {
    switch (b.kind) {
    case SeenBox::Kind::Solid:
    case SeenBox::Kind::Deadly: return true;
    case SeenBox::Kind::Barrel:
    case SeenBox::Kind::Platform: return !s.objectActed;
    case SeenBox::Kind::Cube: return b.solidNow != s.cubesSwapped;
    }
    return true;
}

bool overlaps(const SeenBox& b, float left, float right, float bottom, float top) {
    return left < b.right - kSkin && right > b.left + kSkin && bottom < b.top - kSkin && top > b.bottom + kSkin;
}

void jump(const RunnerWorld& w, RunnerState& s) {
    s.vy = w.jumpVelocity;
    s.jumping = true;
}

// The mode's touch step, the cubes' swap and the normal mode's glide; `acted` is a touch that
// went to a barrel or a platform instead.
void touchStep(const RunnerWorld& w, RunnerState& s, bool touch) {
    bool acted = false;
    if (touch && !s.objectActed && (w.nearBarrel || w.platformZone)) acted = s.objectActed = true;
    if (touch && !s.held) {
        s.cubesSwapped = !s.cubesSwapped;
        for (const SeenBox& b : w.boxes)
            if (b.kind == SeenBox::Kind::Cube && blocks(b, s) &&
                overlaps(b, s.x - w.halfWidth, s.x + w.halfWidth, s.y - w.halfHeight, s.y + w.halfHeight))
                s.dead = true;
    }
    switch (w.mode) {
    case RunMode::Normal:
        if (touch && !s.jumping) {
            if (acted)
                s.jumping = true;
            else if (s.vy == 0)
                jump(w, s);
        }
        break;
    case RunMode::Gravity:
        if (touch && !acted && s.support >= 0) {
            s.gravity = s.gravity < 0 ? kFlipGravity : -kFlipGravity;
            s.support = -1;
        }
        break;
    case RunMode::Thrust:
        if (!touch)
            s.gravity = kThrustGravity;
        else if (!w.platformZone)
            s.gravity = -kThrustGravity;
        break;
    case RunMode::Snake:
        if (touch)
            s.vy = 0;
        else if (s.held)
            s.gravity = s.gravity < 0 ? kSnakeGravity : -kSnakeGravity;
        break;
    case RunMode::Flip: break;
    }
    if (w.mode == RunMode::Normal) {
        if (s.vy < 0 && touch) {
            if (s.support >= 0) {
                if (!acted && !s.jumping) jump(w, s);
            } else if (!s.gliding) {
                s.vy = 0;
                s.gravity = kGlideGravity;
                s.gliding = true;
            }
        } else {
            s.gravity = kRunGravity;
            s.gliding = false;
        }
    }
    s.held = touch;
}

// One physics step: gravity, the forward move and what it runs into, then the vertical move
// and what it lands on or bumps.
void physicsStep(const RunnerWorld& w, RunnerState& s, float h, float dx) {
    const float hw = w.halfWidth, hh = w.halfHeight;
    s.vy -= kGravity * s.gravity * h;
    s.x += dx;
    for (const SeenBox& b : w.boxes) {
        if (!blocks(b, s) || !overlaps(b, s.x - hw, s.x + hw, s.y - hh, s.y + hh)) continue;
        if (b.kind == SeenBox::Kind::Deadly) {
            s.dead = true;
        } else if (b.kind == SeenBox::Kind::Platform) {
            continue;
        } else if (b.top - (s.y - hh) <= kLip) {
            s.y = b.top + hh;
        } else if ((s.y + hh) - b.bottom <= kLip) {
            s.y = b.bottom - hh;
        } else {
            s.dead = true;  // head-on into its side
        }
    }
    const float bottomBefore = s.y - hh, topBefore = s.y + hh;
    const int before = s.support;
    s.y += s.vy * h;
    s.support = -1;
    bool bumped = false;
    for (size_t i = 0; i < w.boxes.size(); ++i) {
        const SeenBox& b = w.boxes[i];
        if (!blocks(b, s) || !overlaps(b, s.x - hw, s.x + hw, s.y - hh, s.y + hh)) continue;
        if (b.kind == SeenBox::Kind::Deadly) {
            s.dead = true;
        } else if (s.vy <= 0 && bottomBefore >= b.top - kLip) {
            s.y = b.top + hh;
            s.vy = 0;
            if (s.gravity > 0) s.support = static_cast<int>(i);
        } else if (b.kind == SeenBox::Kind::Platform) {
            continue;
        } else if (s.vy >= 0 && topBefore <= b.bottom + kLip) {
            s.y = b.bottom - hh;
            s.vy = 0;
            bumped = true;
            if (s.gravity < 0) s.support = static_cast<int>(i);
        } else {
            s.dead = true;
        }
    }
    if (s.support < 0) {
        s.support = supportUnder(w, s);
        if (s.support >= 0 && (s.gravity > 0 ? s.vy < 0 : s.vy > 0)) s.vy = 0;
    }
    // A contact begins: the normal controller may jump again.
    if ((s.support >= 0 && s.support != before) || bumped) s.jumping = false;
}
} // namespace

int supportUnder(const RunnerWorld& w, const RunnerState& s) {
    const float left = s.x - w.halfWidth, right = s.x + w.halfWidth;
    for (size_t i = 0; i < w.boxes.size(); ++i) {
        const SeenBox& b = w.boxes[i];
        if (b.kind == SeenBox::Kind::Deadly || !blocks(b, s) || left >= b.right - kSkin || right <= b.left + kSkin)
            continue;
        const bool stands = s.gravity > 0 ? std::fabs(b.top - (s.y - w.halfHeight)) <= kStand
                                          : b.kind != SeenBox::Kind::Platform &&
                                                std::fabs(b.bottom - (s.y + w.halfHeight)) <= kStand;
        if (stands) return static_cast<int>(i);
    }
    return -1;
}

void stepFrame(const RunnerWorld& w, RunnerState& s, bool touch) {
    touchStep(w, s, touch);
    const int steps = eng::Physics::stepsFor(w.frameTime);
    const float h = w.frameTime / static_cast<float>(steps);
    for (int i = 0; i < steps && !s.dead; ++i) physicsStep(w, s, h, w.speed * h);
}
