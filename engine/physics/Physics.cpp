/*
 * Keeps a Box2D world and the game objects in step. Moved objects are gathered in dirty_ and
 * pushed into their bodies before a step; afterwards resting velocities are settled, poses written
 * back and contact counts turned into events. Box2D's callbacks record contacts while stepping_ is
 * set, and handlers run from dispatchPending once the world is unlocked, so they may create or
 * destroy bodies. Enabled colliders go through attach, which picks a Rigidbody2D's body, a ground
 * run or a static body of their own, and detach undoes that choice.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsKinds.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 1.0f / kRadToDeg;
// A contact holds a body up when its normal is within about 45 degrees of straight up.
constexpr float kSupportNormal = 0.7f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// The user data must point to a FixtureOwner. Its collider is set for a fixture of one collider,
// its run for a merged ground run, and callers branch on which of them is there.
FixtureOwner* ownerOf(b2Fixture* f) { return reinterpret_cast<FixtureOwner*>(f->GetUserData().pointer); }

// The first of the object's components of that kind (see Hook).
template <class T>
T* firstOfKind(const GameObject& o, uint32_t kind) {
    // The cast is unchecked, so `kind` must be a hook bit that is carried by components of type T
    // alone.
    for (auto& c : o.components())
        if (c->hooks() & kind) return static_cast<T*>(c.get());
    return nullptr;
}
Rigidbody2D* bodyOn(const GameObject& o) { return firstOfKind<Rigidbody2D>(o, kIsBody); }

// A body of `type` where the object is, turned as it is.
b2BodyDef bodyAt(const GameObject& o, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    Vec3 p = o.position();
    def.position.Set(p.x, p.y);
    def.angle = o.rotation() * kDegToRad;
    return def;
}

// Leaves out the object's scale, because a Box2D body has only a position and an angle. The scale
// therefore stays in a collider's builtFrame_, from which its fixtures are made.
Affine bodyFrame(const GameObject& o) {
    Vec3 p = o.position();
    return Affine::trs(p.xy(), o.rotation(), {1, 1});
}

// Whether a collider mapped by `x` has the same shape in its body as one mapped by `y`. Every
// collider shape (box, circle, capsule) is symmetric about its own axes, so what matters is the
// length of each axis, the turn of the first one and where the collider's offset lands: a
// mirroring scale (-1 on an axis, as a character drawn upside down has) gives the same fixtures,
// and rebuilding them would end and begin every contact for nothing.
bool sameShape(const Affine& x, const Affine& y, Vec2 offset) {
    // The tolerance is absolute up to a size of 1 and relative above it: 0.00001 for a value of
    // 0.5, 0.001 for a value of 100.
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a)); };
    auto length = [](float p, float q) { return std::sqrt(p * p + q * q); };
    Vec2 px = x.apply(offset), py = y.apply(offset);
    return near(length(x.a, x.b), length(y.a, y.b)) && near(length(x.c, x.d), length(y.c, y.d)) &&
           near(std::atan2(x.b, x.a), std::atan2(y.b, y.a)) && near(px.x, py.x) && near(px.y, py.y);
}

} // namespace

class Physics::Listener : public b2ContactListener {
public:
    explicit Listener(Physics& p) : p_(p) {}
    void BeginContact(b2Contact* c) override { p_.beginContact(c); }
    // Also called outside a step, when a fixture or body with touching contacts is destroyed;
    // countPair has a separate path for that.
    void EndContact(b2Contact* c) override { p_.endContact(c); }
    void PreSolve(b2Contact* c, const b2Manifold*) override { p_.preSolve(c); }

private:
    Physics& p_;
};

// runs_ is built from *world_, so world_ must stay declared before it in the class: members are
// initialised in order of declaration.
Physics::Physics(Time& time, Log& log)
    : time_(time), log_(log), world_(std::make_unique<b2World>(b2Vec2(0, kGravity))), runs_(*world_, *this) {
    // Objects are moved by setting their transforms; a sleeping body would miss that.
    world_->SetAllowSleeping(false);
    listener_ = std::make_unique<Listener>(*this);
    world_->SetContactListener(listener_.get());
}

Physics::~Physics() {
    // Members are destroyed in reverse order, which would take listener_ before world_. Unhooking
    // it and resetting the world here keeps the world from outliving the listener it points to.
    world_->SetContactListener(nullptr);
    world_.reset();
}

int Physics::stepsFor(float dt) {
    // Written as a negation so that NaN gives no steps either, like zero and negative time.
    if (!(dt > 0)) return 0;
    // A hair of slack so that a 1/30 s frame is two steps, not three.
    double n = std::ceil(static_cast<double>(dt) / kMaxStep - 1e-4);
    // A dt of 0.02 is 1.2 steps and becomes 2; a dt of 10 would be 600 and becomes 240 steps of
    // 1/24 s. The lower bound serves a tiny dt, whose slack would round it to 0 steps. Clamping
    // before the cast keeps a huge value from overflowing the int.
    return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kMaxStepsPerFrame)));
}

void Physics::advance(float dt) {
    int n = stepsFor(dt);
    float h = n > 0 ? dt / static_cast<float>(n) : 0.0f;
    for (int i = 0; i < n; ++i) {
        // A frame long enough (a high time scale) lets things placed ahead wait only as long
        // as they are out of reach.
        if (!held_.empty() && (heldFor_ += h) > heldAtMost_) admitHeld(true);
        // This is a share of the travel still left, not of the whole. With four steps it is 1/4,
        // 1/3, 1/2 and 1, which moves a quarter of the total each time and leaves nothing after
        // the last.
        travelShare_ = 1.0f / static_cast<float>(n - i);
        step(h);
        if (time_.timeScale() == 0) break;
    }
    // A share of 0 makes applyTravel do nothing when step is called on its own, and clearing
    // travel_ keeps a rest from an early stop out of the next frame.
    travelShare_ = 0;
    for (Rigidbody2D* rb : bodies_) rb->travel_ = {};
}

void Physics::step(float h) {
    // Sync has to come before travel: it sets a body to its object's position, which would wipe
    // out a shift already added to the body.
    syncMoved();
    applyTravel(travelShare_);
    // This step finds and evaluates whatever came or went before it.
    discoverAll_ = false;
    staticChanges_.clear();
    stepping_ = true;
    world_->Step(h, kVelocityIterations, kPositionIterations);
    stepping_ = false;
    ++steps_;
    settleResting();
    // Positions and settled velocities are in place before any event goes out, so handlers see the
    // state at the end of this step.
    writeBack();
    settlePairs();
    dispatchPending();
}

void Physics::discoverContacts() {
    if (!newColliders_) return;
    newColliders_ = false;
    // Read before syncMoved, which empties dirty_.
    const bool moved = !dirty_.empty();
    syncMoved();
    bool needed = discoverAll_ || moved;
    for (const b2AABB& box : staticChanges_) needed = needed || touchesDynamic(box);
    discoverAll_ = false;
    staticChanges_.clear();
    // Static colliders meet nothing but dynamic bodies; with none near them and nothing
    // moved since the last step, a step of no time would find nothing (a room placed ahead).
    if (!needed) return;
    // A step of no time finds and evaluates the new contacts without moving anything.
    stepping_ = true;
    // With a time of 0 Box2D still finds pairs and calls BeginContact and PreSolve, so one-way
    // platforms are judged here too, but it skips the solver. No pose changes, so nothing needs
    // writing back.
    world_->Step(0, kVelocityIterations, kPositionIterations);
    stepping_ = false;
    settlePairs();
    dispatchPending();
}

bool Physics::touchesDynamic(const b2AABB& box) const {
    // Box2D pairs fixtures whose boxes, fattened by b2_aabbExtension, overlap.
    constexpr float kMargin = 0.25f;
    for (const Rigidbody2D* rb : bodies_) {
        if (rb->body_->GetType() != b2_dynamicBody) continue;
        for (const b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                const b2AABB& a = f->GetAABB(i);
                // The margin counts once on each side. For a dynamic box ending at x = 1, a static
                // one starting at 1.2 is near (0.95 <= 1) and one starting at 1.3 is not (1.05 >
                // 1).
                if (a.lowerBound.x - kMargin <= box.upperBound.x && box.lowerBound.x - kMargin <= a.upperBound.x &&
                    a.lowerBound.y - kMargin <= box.upperBound.y && box.lowerBound.y - kMargin <= a.upperBound.y)
                    return true;
            }
        }
    }
    return false;
}

void Physics::applyTravel(float share) {
    if (share <= 0) return;
    for (Rigidbody2D* rb : bodies_) {
        if (rb->travel_.x == 0 && rb->travel_.y == 0) continue;
        Vec2 d = rb->travel_ * share;
        // Takes off what is applied now, so that the next step's share is reckoned from the
        // remainder. The body is shifted by SetTransform, which leaves its velocity alone.
        rb->travel_ = rb->travel_ - d;
        b2Vec2 p = rb->body_->GetPosition();
        rb->body_->SetTransform(b2Vec2(p.x + d.x, p.y + d.y), rb->body_->GetAngle());
    }
}

bool Physics::finitePose(GameObject& o) {
    Vec3 p = o.position();
    float r = o.rotation();
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r)) return true;
    log_.warnOnce("\"" + o.name() + "\" has a position or rotation that is not a number; the physics keeps its last one");
    return false;
}

// ---------------------------------------------------------------------------------------
// Bodies and colliders

void Physics::keep(Component& c) {
    // The first arrival starts the clock, and later ones can only shorten the limit: limits of 5,
    // 2 and 8 seconds in turn leave 2, counted from the first.
    if (held_.empty()) {
        heldFor_ = 0;
        heldAtMost_ = holding_;
    }
    heldAtMost_ = std::min(heldAtMost_, holding_);
    held_.push_back(&c);
}

bool Physics::admitHeld(bool all) {
    if (held_.empty()) return false;
    // A body takes everything waiting with it, so that nothing it is made of or stands on
    // comes later; static colliders on no body can come a few at a time.
    auto onBody = [](Component* c) {
        if (c->hooks() & kIsBody) return true;
        // Looks for the component, not for a body in the world, so a collider under a Rigidbody2D
        // that is itself still waiting counts as being on a body.
        for (const GameObject* g = &c->gameObject(); g; g = g->parent())
            if (bodyOn(*g)) return true;
        return false;
    };
    size_t n = held_.size();
    // Twenty static colliders join as 8, 8 and 4 over three calls; a single body, or collider on
    // one, among them brings in all twenty at once.
    if (!all && std::none_of(held_.begin(), held_.end(), onBody)) n = std::min(n, kAdmittedPerFrame);
    // The batch leaves held_ before anything joins, because bodyEnabled puts a body back there
    // while holding_ is positive and would otherwise change the list being walked.
    std::vector<Component*> now(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
    for (Component* c : now) {
        if (c->hooks() & kIsBody) {
            auto& rb = static_cast<Rigidbody2D&>(*c);
            rb.held_ = false;
            bodyEnabled(rb);
        } else {
            auto& collider = static_cast<Collider2D&>(*c);
            collider.held_ = false;
            // Calls attach directly, since colliderEnabled had already registered, numbered and
            // tracked the collider before setting it aside.
            attach(collider);
        }
    }
    return true;
}

void Physics::bodyEnabled(Rigidbody2D& rb) {
    if (holding_ > 0) {
        rb.held_ = true;
        keep(rb);
        return;
    }
    GameObject& o = rb.gameObject();
    b2BodyDef def = bodyAt(o, rb.type_ == Rigidbody2D::BodyType::Dynamic     ? b2_dynamicBody
                              : rb.type_ == Rigidbody2D::BodyType::Kinematic ? b2_kinematicBody
                                                                             : b2_staticBody);
    def.fixedRotation = rb.fixedRotation_;
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.linearDrag_;
    // Velocity kept from while there was no body. bodyDisabled stores it there, so disabling and
    // enabling a body again resumes its motion.
    def.linearVelocity.Set(rb.pendingVelocity_.x, rb.pendingVelocity_.y);
    rb.body_ = world_->CreateBody(&def);
    bodies_.push_back(&rb);
    discoverAll_ = true;
    track(o);
    // Colliders that were enabled before this body (static until now) move onto it.
    rehome(o, nullptr);
    // attach has already done this for each collider that moved over; this call serves a body that
    // got none.
    massChanged(rb);
}

void Physics::bodyDisabled(Rigidbody2D& rb) {
    if (rb.held_) {
        rb.held_ = false;
        // A waiting body has no Box2D body and was never tracked, so taking it off the list undoes
        // everything.
        std::erase(held_, &rb);
        return;
    }
    if (!rb.body_) return;
    GameObject& o = rb.gameObject();
    std::vector<Collider2D*> colliders;
    o.getComponentsInChildren(colliders);
    // Fixtures come off before the body goes. DestroyBody would free them as well, but leave their
    // pointers in each collider's fixtures_.
    for (Collider2D* c : colliders)
        if (c->attached_ == &rb && c->registered_) detach(*c);
    rb.pendingVelocity_ = rb.velocity();
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    std::erase(bodies_, &rb);
    untrack(o);
    if (!o.destroyPending()) rehome(o, &rb);
}

void Physics::rehome(GameObject& object, Rigidbody2D* except) {
    std::vector<Collider2D*> colliders;
    object.getComponentsInChildren(colliders);
    for (Collider2D* c : colliders) {
        if (!c->registered_ || c->held_) continue;  // a held one finds its body when it joins
        Rigidbody2D* nearest = nullptr;
        // The nearest body up the hierarchy wins, and a Rigidbody2D with no Box2D body yet is
        // passed over. A child with a body of its own thus keeps its colliders, and their
        // contacts, when a parent's body arrives.
        for (GameObject* g = &c->gameObject(); g && !nearest; g = g->parent()) {
            Rigidbody2D* rb = bodyOn(*g);
            if (rb && rb != except && rb->body_) nearest = rb;
        }
        if (nearest == c->attached_) continue;
        detach(*c);
        attach(*c);
    }
}

void Physics::colliderEnabled(Collider2D& c) {
    c.registered_ = true;
    // Given once and kept when the collider is disabled and enabled again; 0 means none yet. keyOf
    // orders pairs by it, so it must stay unique and unchanged while contacts exist.
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    c.owner_.collider = &c;
    c.effector_ = firstOfKind<PlatformEffector2D>(c.gameObject(), kIsEffector);
    // Tracked even when it is about to be held, so the untrack in colliderDisabled balances it in
    // both cases. Bodies, in contrast, are tracked only once they enter the world.
    track(c.gameObject());
    if (holding_ > 0) {
        c.held_ = true;
        keep(c);
        return;
    }
    attach(c);
}

void Physics::colliderDisabled(Collider2D& c) {
    if (!c.registered_) return;
    if (c.held_) {
        c.held_ = false;
        std::erase(held_, &c);
    }
    detach(c);
    c.registered_ = false;
    untrack(c.gameObject());
}

void Physics::attach(Collider2D& c) {
    GameObject& o = c.gameObject();
    newColliders_ = true;
    c.attached_ = nullptr;
    for (GameObject* g = &o; g && !c.attached_; g = g->parent()) {
        Rigidbody2D* rb = bodyOn(*g);
        if (rb && rb->body_) c.attached_ = rb;
    }
    Affine world = o.worldMatrix();
    if (c.attached_) {
        // The collider's matrix as seen from the body: with the body at (10, 5) and an unscaled,
        // unturned child at (12, 5) it is a shift by (2, 0). It is kept so that syncMoved can tell
        // whether the fixtures still fit.
        c.builtFrame_ = bodyFrame(c.attached_->gameObject()).inverse() * world;
        c.addFixtures(c.attached_->body_, c.builtFrame_);
        massChanged(*c.attached_);
        discoverAll_ = true;
        return;
    }
    if (BoxCollider2D* box = GroundRuns::candidate(c, world)) {
        runs_.join(*box);
        return;
    }
    b2BodyDef def = bodyAt(o, b2_staticBody);
    c.ownBody_ = world_->CreateBody(&def);
    c.builtFrame_ = bodyFrame(o).inverse() * world;
    c.addFixtures(c.ownBody_, c.builtFrame_);
    // Only the boxes are noted here, where a collider on a body sets discoverAll_;
    // discoverContacts can then skip its step if no dynamic body is near them.
    for (b2Fixture* f : c.fixtures_)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) staticChanges_.push_back(f->GetAABB(i));
}

void Physics::detach(Collider2D& c) {
    if (c.run_) {
        runs_.leave(static_cast<BoxCollider2D&>(c));
    } else if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    } else if (c.attached_ && c.attached_->body_) {
        for (b2Fixture* f : c.fixtures_) c.attached_->body_->DestroyFixture(f);
        massChanged(*c.attached_);
    }
    c.fixtures_.clear();
    // Cleared last, because destroying fixtures calls endContact, and the exit it queues reads
    // attached_ to name the body's object.
    c.attached_ = nullptr;
}

void Physics::massChanged(Rigidbody2D& rb) {
    if (!rb.body_ || rb.type_ != Rigidbody2D::BodyType::Dynamic) return;
    rb.body_->ResetMassData();
    b2MassData md;
    rb.body_->GetMassData(&md);
    // Designers set a body's mass directly, whatever the size of its shapes.
    float scale = md.mass > 0 ? rb.mass_ / md.mass : 0;
    // Inertia grows in proportion to mass: shapes of mass 4 and inertia 6 on a body of mass 2 give
    // a scale of 0.5 and an inertia of 3. Without any mass from shapes there is nothing to scale,
    // so a tenth of the mass stands in and the centre goes to the body's origin.
    md.I = scale > 0 ? md.I * scale : rb.mass_ * 0.1f;
    md.mass = rb.mass_;
    if (scale == 0) md.center.SetZero();
    rb.body_->SetMassData(&md);
}

// ---------------------------------------------------------------------------------------
// Moving objects

Physics::Tracked& Physics::tracked(GameObject& o) {
    Tracked& t = tracked_[&o];
    if (t.object.get() != &o) t = {o.ref(), 0, false};
    return t;
}

void Physics::track(GameObject& o) {
    ++tracked(o).users;
    o.watch();
}

void Physics::untrack(GameObject& o) {
    o.unwatch();
    Tracked& t = tracked(o);
    // A moved object stays listed until it is synced, unless it is going.
    if (--t.users == 0 && (!t.dirty || o.destroyPending())) tracked_.erase(&o);
}

void Physics::synced(GameObject& o) {
    // Uses find instead of tracked(), which would create an entry for an object that has none.
    auto it = tracked_.find(&o);
    if (it == tracked_.end() || it->second.object.get() != &o) return;
    it->second.dirty = false;
    // Removes the entry that untrack left behind because the object was still waiting to be
    // synced.
    if (it->second.users == 0) tracked_.erase(it);
}

void Physics::objectMoved(GameObject& object) {
    // Moves made by writeBack come from the bodies themselves; listing them would push every pose
    // straight back into Box2D at the next step.
    if (writingBack_) return;
    Tracked& t = tracked(object);
    if (t.dirty) return;
    t.dirty = true;
    dirty_.push_back(object.ref());
}

void Physics::shiftOrigin(Vec2 offset) {
    if (offset.x == 0 && offset.y == 0) return;
    // Box2D subtracts the new origin from each position, hence the signs: for an offset of (100,
    // 0) a body at x = 5 goes to 5 - (-100) = 105.
    world_->ShiftOrigin(b2Vec2(-offset.x, -offset.y));
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        b2Fixture* f = b->GetFixtureList();
        if (!f) continue;
        // One fixture is enough to tell whose body this is, as a body carries either one run, one
        // static collider or the colliders of one Rigidbody2D.
        FixtureOwner* owner = ownerOf(f);
        if (owner->run) {
            for (BoxCollider2D* m : owner->run->members) objectMoved(m->gameObject());
        } else if (Collider2D* c = owner->collider) {
            // Fixtures on a Rigidbody2D: its object is the body's.
            objectMoved(c->attached_ ? c->attached_->gameObject() : c->gameObject());
        }
    }
    // Catches bodies without fixtures, which the loop above skips. Objects listed twice are
    // filtered by their dirty flag.
    for (Rigidbody2D* rb : bodies_) objectMoved(rb->gameObject());
}

void Physics::syncMoved() {
    if (dirty_.empty()) return;
    // Moves reported during the sync go to the other list and wait for the next one, so the list
    // being walked never changes.
    syncing_.swap(dirty_);
    for (ObjectRef r : syncing_) {
        GameObject* o = r.get();
        if (!o) continue;
        synced(*o);
        for (auto& comp : o->components()) {
            if (comp->hooks() & kIsBody) {
                auto* rb = static_cast<Rigidbody2D*>(comp.get());
                if (!rb->body_ || !finitePose(*o)) continue;
                Vec3 p = o->position();
                rb->body_->SetTransform(b2Vec2(p.x, p.y), o->rotation() * kDegToRad);
            } else if (comp->hooks() & kIsCollider) {
                auto* c = static_cast<Collider2D*>(comp.get());
                if (!c->registered_ || !finitePose(*o)) continue;
                if (c->run_) {
                    runs_.moved(*c->run_);
                    continue;
                }
                const GameObject* bodyObject = nullptr;
                if (c->ownBody_) {
                    Vec3 p = o->position();
                    c->ownBody_->SetTransform(b2Vec2(p.x, p.y), o->rotation() * kDegToRad);
                    // Position and turn cancel out for a collider on its own body, so moving or
                    // turning it keeps its fixtures and a change of scale replaces them.
                    bodyObject = o;
                } else if (c->attached_) {
                    bodyObject = &c->attached_->gameObject();
                }
                // Only a change of shape (a scale, or a child moved on its body) needs new
                // fixtures; those end and begin contacts again.
                if (bodyObject &&
                    !sameShape(bodyFrame(*bodyObject).inverse() * o->worldMatrix(), c->builtFrame_, c->offset())) {
                    detach(*c);
                    attach(*c);
                }
            }
        }
    }
    syncing_.clear();
    // Runs wait until the whole batch has been handled, so that several members moving together
    // are seen in their new places.
    refreshDirtyRuns();
}

void Physics::refreshDirtyRuns() { runs_.refreshDirty(); }

void Physics::writeBack() {
    writingBack_ = true;
    for (Rigidbody2D* rb : bodies_) {
        if (rb->type_ == Rigidbody2D::BodyType::Static) continue;
        GameObject& o = rb->gameObject();
        const b2Vec2& p = rb->body_->GetPosition();
        Vec3 old = o.position();
        // z stays the object's own, as Box2D knows nothing of depth.
        if (old.x != p.x || old.y != p.y) o.setPosition({p.x, p.y, old.z});
        if (!rb->fixedRotation_) o.setRotation(rb->body_->GetAngle() * kRadToDeg);
    }
    writingBack_ = false;
}

void Physics::settleResting() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (body->GetType() != b2_dynamicBody) continue;
        float g = body->GetGravityScale();
        if (g == 0) continue;
        b2Vec2 v = body->GetLinearVelocity();
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() ||
                c->GetFixtureB()->IsSensor())
                continue;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            // Box2D's normal points from A to B, so it is flipped when the body is A. On a floor
            // this gives about 1 either way; with negative gravity scale the body is held from
            // above and needs about -1.
            float ny = c->GetFixtureB()->GetBody() == body ? wm.normal.y : -wm.normal.y;
            bool holds = g > 0 ? ny > kSupportNormal : ny < -kSupportNormal;
            if (!holds) continue;
            float otherVy = e->other->GetLinearVelocity().y;
            // Compared with the holder, not with 0: on a lift rising at 2, a body at 2.004 gets
            // exactly 2, while one at 2.5 is left alone as it is really leaving.
            if (std::fabs(v.y - otherVy) < kRestTolerance) {
                body->SetLinearVelocity(b2Vec2(v.x, otherVy));
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Contacts

Collider2D* Physics::resolve(b2Contact* contact, bool sideA, float x) {
    return colliderAt(sideA ? contact->GetFixtureA() : contact->GetFixtureB(), x);
}

Collider2D* Physics::colliderAt(b2Fixture* f, float x) const {
    FixtureOwner* owner = ownerOf(f);
    // x matters only for a run, where it picks the member.
    return owner->collider ? owner->collider : GroundRuns::memberAt(*owner->run, x);
}

void Physics::beginContact(b2Contact* contact) {
    FixtureContact& fc = contacts_[contact];
    fc = {};
    fc.sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // A contact with a one-way platform counts from the first step in which it actually pushes
    // (see preSolve): a body passing through the platform never touched it. Every other
    // contact counts as soon as it touches.
    auto oneWay = [](b2Fixture* f) {
        // A ground run's owner has no collider, so a run never counts as a one-way platform.
        Collider2D* c = ownerOf(f)->collider;
        return c && c->effector_;
    };
    // Sensors must count here, because Box2D does not call PreSolve for them.
    if (fc.sensor)
        activate(contact, fc, true);
    else if (!oneWay(contact->GetFixtureA()) && !oneWay(contact->GetFixtureB()))
        activate(contact, fc, false);
}

void Physics::preSolve(b2Contact* contact) {
    auto it = contacts_.find(contact);
    if (it == contacts_.end()) return;
    FixtureContact& fc = it->second;
    // Box2D enables a contact again at each update, so it has to be disabled in every step. The
    // flag stays until the contact ends, so a body halfway through the platform is not caught by
    // it.
    if (fc.passing) {
        contact->SetEnabled(false);
        return;
    }
    for (int side = 0; side < 2; ++side) {
        b2Fixture* f = side == 0 ? contact->GetFixtureA() : contact->GetFixtureB();
        Collider2D* c = ownerOf(f)->collider;
        // A platform whose effector is switched off is treated as solid and goes on to be counted
        // below.
        if (!c || !c->effector_ || !c->effector_->isActiveAndEnabled()) continue;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // The normal from the platform towards the other body.
        b2Vec2 n = side == 0 ? wm.normal : -wm.normal;
        float angle = (c->gameObject().rotation() + c->effector_->rotationalOffset) * kDegToRad;
        b2Vec2 up(-std::sin(angle), std::cos(angle));
        // An arc of 180 gives a limit of 0: landing on top has a dot product of 1 and holds, a hit
        // from the side has 0 and passes. The small slack settles that edge against rounding.
        float limit = std::cos(c->effector_->surfaceArc * 0.5f * kDegToRad);
        if (b2Dot(n, up) <= limit + 1e-4f) {
            fc.passing = true;
            contact->SetEnabled(false);
            return;
        }
    }
    // Reached when the contact really pushes. Ordinary contacts are already active from
    // beginContact, so this counts a one-way contact the first time it holds.
    if (!fc.active) activate(contact, fc, false);
}

Physics::PairKey Physics::keyOf(b2Contact* contact, float x) const {
    Collider2D* a = const_cast<Physics*>(this)->resolve(contact, true, x);
    Collider2D* b = const_cast<Physics*>(this)->resolve(contact, false, x);
    // With serials 7 for A and 3 for B the pair is still (3, 7), whichever way round Box2D reports
    // the fixtures.
    return b->serial_ < a->serial_ ? PairKey{b, a} : PairKey{a, b};
}

void Physics::activate(b2Contact* contact, FixtureContact& fc, bool trigger) {
    float x;
    if (trigger) {
        // A sensor has no contact points; pick run members by the other fixture's middle.
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        x = (ownerOf(a)->run ? b : a)->GetAABB(0).GetCenter().x;
    } else {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        x = wm.points[0].x;
    }
    // The pair is stored, not worked out again at the end: by then the body may have slid over
    // another member of the run, and the count must come off the pair it was added to.
    fc.pair = keyOf(contact, x);
    fc.active = true;
    countPair(fc.pair, +1, trigger, contact);
}

void Physics::endContact(b2Contact* contact) {
    auto it = contacts_.find(contact);
    if (it == contacts_.end()) return;
    FixtureContact fc = it->second;
    contacts_.erase(it);
    // A body that only passed through a one-way platform was never counted, so it gives no exit.
    if (!fc.active) return;
    countPair(fc.pair, -1, fc.sensor, nullptr);
}

void Physics::countPair(const PairKey& pair, int delta, bool sensor, b2Contact* contact) {
    if (stepping_) {
        pairs_.countInStep(pair, delta, sensor, contact);
        return;
    }
    ContactPairs::Change change = pairs_.count(pair, delta);
    if (change == ContactPairs::Change::Begin)
        queue(sensor ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, pair, contact);
    else if (change == ContactPairs::Change::End)
        queue(sensor ? Event::Kind::TriggerExit : Event::Kind::CollisionExit, pair, nullptr);
}

void Physics::settlePairs() {
    pairs_.settle([&](const PairKey& pair, bool sensor, ContactPairs::Change change, b2Contact* first) {
        if (change == ContactPairs::Change::End) {
            queue(sensor ? Event::Kind::TriggerExit : Event::Kind::CollisionExit, pair, nullptr);
            return;
        }
        // The enter carries the points of the contact that touched first, if it still does.
        auto fc = first ? contacts_.find(first) : contacts_.end();
        // `first` may have ended during the step and its address may now serve another contact, so
        // it is looked up as a key and its pair compared before use. If no active contact of the
        // pair is found, the enter goes out without points.
        if (fc == contacts_.end() || !fc->second.active || fc->second.pair != pair) {
            first = nullptr;
            for (auto& [contact, c] : contacts_)
                if (c.active && c.pair == pair) first = contact;
        }
        queue(sensor ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, pair, first);
    });
}

void Physics::queue(Event::Kind kind, const PairKey& pair, b2Contact* contact) {
    Event e;
    e.kind = kind;
    // Handles and copied tags are stored because the event may be delivered after a collider or
    // its object is gone; the other side can still read the tag.
    e.a = Ref<Collider2D>(pair.first);
    e.b = Ref<Collider2D>(pair.second);
    e.objectA = pair.first->gameObject().ref();
    e.objectB = pair.second->gameObject().ref();
    e.tagA = pair.first->gameObject().tag();
    e.tagB = pair.second->gameObject().tag();
    if (pair.first->attached_) e.bodyA = pair.first->attached_->gameObject().ref();
    if (pair.second->attached_) e.bodyB = pair.second->attached_->gameObject().ref();
    if (contact && kind == Event::Kind::CollisionEnter) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = contact->GetManifold()->pointCount;
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = {wm.points[i].x, wm.points[i].y};
        // Box2D's normal points from fixture A to fixture B; the pair may name them the other
        // way round.
        bool swapped = resolve(contact, true, wm.points[0].x) != pair.first;
        e.normal = swapped ? Vec2{-wm.normal.x, -wm.normal.y} : Vec2{wm.normal.x, wm.normal.y};
    }
    events_.push_back(std::move(e));
}

void Physics::dispatchPending() {
    // Handlers may cause more events (a disabled collider); those go out in this pass too.
    for (size_t i = 0; i < events_.size(); ++i) {
        // Moved to a local, since a handler may append to events_ and reallocate it while this
        // event is in use.
        Event e = std::move(events_[i]);
        dispatch(e);
    }
    events_.clear();
}

void Physics::dispatch(Event& e) {
    for (int side = 0; side < 2; ++side) {
        Contact contact;
        const ObjectRef& self = side == 0 ? e.objectA : e.objectB;
        const ObjectRef& selfBody = side == 0 ? e.bodyA : e.bodyB;
        contact.other = side == 0 ? e.objectB : e.objectA;
        contact.otherTag = side == 0 ? e.tagB : e.tagA;
        contact.otherCollider = (side == 0 ? e.b : e.a).get();
        if (e.kind == Event::Kind::CollisionEnter) {
            contact.pointCount = e.pointCount;
            // Each side gets the normal that points towards itself: for a floor A and a box B with
            // normal (0, 1), the box is told (0, 1) and the floor (0, -1).
            Vec2 n = side == 0 ? e.normal * -1.0f : e.normal;
            for (int i = 0; i < e.pointCount; ++i) contact.points[i] = {e.points[i], n};
        }
        deliver(self, selfBody, e.kind, contact);
    }
}

void Physics::deliver(const ObjectRef& receiver, const ObjectRef& also, Event::Kind kind, Contact& contact) {
    for (const ObjectRef* r : {&receiver, &also}) {
        GameObject* o = r->get();
        // Checked for each receiver just before its turn, as handlers on the first may have
        // deactivated or destroyed the second.
        if (!o || !o->activeInHierarchy()) continue;
        // A collider on the same object as its body is told once, not twice.
        if (r == &also && also == receiver) continue;
        const auto& comps = o->components();
        // Goes by index and reads the size each time, because a handler may add components.
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            switch (kind) {
            case Event::Kind::CollisionEnter: c->onCollisionEnter(contact); break;
            case Event::Kind::CollisionExit: c->onCollisionExit(contact); break;
            case Event::Kind::TriggerEnter: c->onTriggerEnter(contact); break;
            case Event::Kind::TriggerExit: c->onTriggerExit(contact); break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Ground runs

void Physics::runChanged(const b2AABB& area) { staticChanges_.push_back(area); }

void Physics::memberLeft(GroundRun& run, Collider2D* gone) {
    // With no members left there is none to rename to, and the contacts keep their pair until they
    // end.
    if (run.members.empty()) return;
    for (auto& [contact, fc] : contacts_) {
        if (!fc.active || (fc.pair.first != gone && fc.pair.second != gone)) continue;
        // The collider may also touch through fixtures of its own; only contacts made through this
        // run change names.
        bool onRun = ownerOf(contact->GetFixtureA())->run == &run || ownerOf(contact->GetFixtureB())->run == &run;
        if (!onRun) continue;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        PairKey renamed = keyOf(contact, wm.points[0].x);
        if (renamed == fc.pair) continue;
        // The count moves along with the name, so that endContact later takes it off the pair that
        // holds it.
        pairs_.move(fc.pair, renamed);
        fc.pair = renamed;
    }
}

} // namespace eng
