#include "game/bot/RunnerModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/Physics.h"
#include "game/player/Tuning.h"

namespace {
constexpr float kGravity = 9.81f;
// Shapes this close touch: Box2D keeps a skin of a hundredth of a unit around each polygon,
// and a contact (a death, if it meets the character head-on) begins at the skin.
constexpr float kContact = 0.015f;
// An edge above that would push a standing character down further than this squeezes it.
constexpr float kSqueeze = 0.05f;
// A round end this close to a surface stands on it.
constexpr float kStand = 0.03f;
// A contact holds the character up when its normal is within about 45 degrees of the pull.
constexpr float kSupportNormal = 0.7f;

bool blocks(const SeenBox& b, const RunnerState& s) {
    switch (b.kind) {
    case SeenBox::Kind::Solid:
    case SeenBox::Kind::Deadly: return true;
    case SeenBox::Kind::Barrel:
    case SeenBox::Kind::Platform: return !s.objectActed;
    case SeenBox::Kind::Cube: return b.solidNow != s.cubesSwapped;
    case SeenBox::Kind::Vent: return false;
    }
    return true;
}

// How the character's capsule (a vertical segment from y - core to y + core, swept by a circle
// of the half width) meets a box: the gap between them, and the contact normal, pointing from
// the box towards the character, as the controllers' death test reads it.
struct Meeting {
    float gap = 0;
    float nx = 0, ny = 0;
    float dx = 0;  // from the box's nearest point to the character's axis
    bool deep = false;  // the axis itself is inside the box
};

Meeting meet(const SeenBox& b, float x, float y, float core) {
    const float px = std::clamp(x, b.left, b.right);
    const float low = y - core, high = y + core;
    float qy, py;
    if (b.top < low) {
        qy = low;
        py = b.top;
    } else if (b.bottom > high) {
        qy = high;
        py = b.bottom;
    } else {
        qy = py = std::clamp(y, b.bottom, b.top);
    }
    Meeting m;
    m.dx = x - px;
    const float dy = qy - py, d = std::hypot(m.dx, dy);
    m.deep = d == 0;
    if (m.deep) return m;
    m.gap = d;
    m.nx = m.dx / d;
    m.ny = dy / d;
    return m;
}

bool inside(const SeenBox& b, const RunnerWorld& w, const RunnerState& s) {
    const Meeting m = meet(b, s.x, s.y, std::max(w.halfHeight - w.halfWidth, 0.0f));
    return m.deep || m.gap < w.halfWidth + kContact;
}

// The height that sets the capsule's round end on the box at this horizontal offset.
float restingOn(const SeenBox& b, float radius, float core, float dx, bool above) {
    const float rise = std::sqrt(std::max(radius * radius - dx * dx, 0.0f)) + core;
    return above ? b.top + rise : b.bottom - rise;
}

// One physics step: gravity, the forward move and what it runs into, then the vertical move
// and what it lands on or bumps. A contact whose normal points back more steeply than the
// controllers allow (x below -0.6) kills, as does anything deadly.
void physicsStep(const RunnerWorld& w, RunnerState& s, float h, float dx) {
    const float r = w.halfWidth, core = std::max(w.halfHeight - w.halfWidth, 0.0f);
    s.vy -= kGravity * s.gravity * h;
    s.x += dx;
    for (const SeenBox& b : w.boxes) {
        if (!blocks(b, s) || !inside(b, w, s)) continue;
        const Meeting m = meet(b, s.x, s.y, core);
        if (b.kind == SeenBox::Kind::Platform) {
            // Its side holds the character back without killing it (the plank is no wall in
            // the death test); from above it is landed on below.
            if (s.y < b.top && m.nx < 0) s.x -= dx;
            continue;
        }
        // Met on the way forward: a lip under the round foot is ridden over, an edge above
        // pushes the head down; a character standing on something cannot give way, and one
        // squeezed between the two is taken as dead, which errs towards caution.
        if (m.deep || b.kind == SeenBox::Kind::Deadly || m.nx < tuning::kHeadOnNormalX) {
            s.dead = true;
        } else if (m.ny > 0) {
            s.y = std::max(s.y, restingOn(b, r, core, m.dx, true));
        } else {
            const float under = restingOn(b, r, core, m.dx, false);
            if (s.y - under > kSqueeze && s.support >= 0) s.dead = true;
            s.y = std::min(s.y, under);
        }
    }
    const int before = s.support;
    s.y += s.vy * h;
    s.support = -1;
    bool bumped = false;
    for (size_t i = 0; i < w.boxes.size(); ++i) {
        const SeenBox& b = w.boxes[i];
        if (!blocks(b, s) || !inside(b, w, s)) continue;
        const Meeting m = meet(b, s.x, s.y, core);
        if (b.kind == SeenBox::Kind::Platform) {
            // One-way: a fall lands on it while the middle of the character is above its top
            // (a character sunk into the plank still stands on it).
            if (s.vy > 0 || s.y < b.top || s.gravity <= 0) continue;
        } else if (m.deep || b.kind == SeenBox::Kind::Deadly || m.nx < tuning::kHeadOnNormalX) {
            s.dead = true;
            continue;
        }
        if (m.ny > 0 || b.kind == SeenBox::Kind::Platform) {
            s.y = restingOn(b, r, core, m.dx, true);
            if (s.vy < 0) s.vy = 0;
            if (s.gravity > 0) s.support = static_cast<int>(i);
        } else {
            s.y = restingOn(b, r, core, m.dx, false);
            if (s.vy > 0) s.vy = 0;
            bumped = true;
            if (s.gravity < 0) s.support = static_cast<int>(i);
        }
    }
    if (s.support < 0) {
        s.support = supportUnder(w, s);
        if (s.support >= 0 && (s.gravity > 0 ? s.vy < 0 : s.vy > 0)) s.vy = 0;
    }
    // A contact begins: the normal controller may jump again.
    if ((s.support >= 0 && s.support != before) || bumped) s.jumping = false;
}

// The touch rules' view of the estimate. A touch on a level object in reach always finds it.
struct ModelBody {
    const RunnerWorld& w;
    RunnerState& s;
    bool touch;
    bool acted;
    bool counts() const { return touch; }
    bool touching() const { return touch; }
    std::optional<bool> objectTouch() const { return acted ? std::optional<bool>(true) : std::nullopt; }
    float vy() const { return s.vy; }
    float threshold() const { return w.fallingThreshold; }
    float gravity() const { return s.gravity; }
    void setGravity(float g) { s.gravity = g; }
    bool grounded() const { return s.support >= 0; }
    bool platformZone() const { return w.platformZone; }
    bool jumping() const { return s.jumping; }
    void setJumping(bool on) { s.jumping = on; }
    void jump() {
        s.vy = w.jumpVelocity;
        s.jumping = true;
    }
    bool gliding() const { return s.gliding; }
    bool inVent() const { return s.inVent; }
    void openGlider(float g) {
        s.vy = 0;
        s.gravity = g;
        s.gliding = true;
    }
    void foldGlider(float g) {
        s.gravity = g;
        s.gliding = false;
    }
    void flip(float g) {
        s.gravity = g;
        s.support = -1;
    }
    void thrust(float g) { s.gravity = g; }
    void hover() { s.vy = 0; }
    bool held() const { return s.held; }
    void turn(float g) { s.gravity = g; }
};
} // namespace

void touchStep(const RunnerWorld& w, RunnerState& s, bool touch) {
    bool acted = false;
    if (touch && !s.objectActed && (w.nearBarrel || w.platformZone)) acted = s.objectActed = true;
    if (touch && !s.held) {
        s.cubesSwapped = !s.cubesSwapped;
        for (const SeenBox& b : w.boxes)
            if (b.kind == SeenBox::Kind::Cube && blocks(b, s) && inside(b, w, s))
                s.dead = true;
    }
    ModelBody body{w, s, touch, acted};
    switch (w.mode) {
    case Mode::Normal:
        touchrule::normal(body);
        touchrule::normalGlide(body);
        break;
    case Mode::Gravity: touchrule::gravity(body); break;
    case Mode::Thrust: touchrule::thrust(body); break;
    case Mode::Flip: touchrule::flip(body); break;
    case Mode::Snake: touchrule::snake(body); break;
    }
    s.held = touch;
}

int supportUnder(const RunnerWorld& w, const RunnerState& s) {
    const float core = std::max(w.halfHeight - w.halfWidth, 0.0f);
    for (size_t i = 0; i < w.boxes.size(); ++i) {
        const SeenBox& b = w.boxes[i];
        if (b.kind == SeenBox::Kind::Deadly || !blocks(b, s)) continue;
        if (b.kind == SeenBox::Kind::Platform && s.gravity <= 0) continue;
        const Meeting m = meet(b, s.x, s.y, core);
        // Held up by it: touching, with the contact normal within about 45 degrees of the pull.
        if (!m.deep && m.gap <= w.halfWidth + kStand && (s.gravity > 0 ? m.ny : -m.ny) >= kSupportNormal)
            return static_cast<int>(i);
    }
    return -1;
}

void stepFrame(const RunnerWorld& w, RunnerState& s, bool touch) {
    touchStep(w, s, touch);
    const int steps = eng::Physics::stepsFor(w.frameTime);
    const float h = w.frameTime / static_cast<float>(steps);
    for (int i = 0; i < steps && !s.dead; ++i) physicsStep(w, s, h, w.speed * h);
    // The updraft is felt from the next frame on, as the vent's trigger tells the controller;
    // coming into it lets the normal controller jump again.
    if (w.mode != Mode::Normal) return;
    bool vent = false;
    for (const SeenBox& b : w.boxes) vent |= b.kind == SeenBox::Kind::Vent && inside(b, w, s);
    if (vent && !s.inVent) s.jumping = false;
    s.inVent = vent;
}
