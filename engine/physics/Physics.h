#pragma once
// The bridge to Box2D. The world advances in fixed steps of Time::kFixedStep game seconds;
// contact and trigger events collected during a step are dispatched right after it, never
// from inside Box2D's callbacks.
//
// Resting convention: Box2D leaves a body resting on a surface with a vertical velocity of
// about 1e-8 m/s rather than 0. After each step, a dynamic body that is held up against its
// gravity by a solid contact and moves vertically by less than kRestTolerance relative to
// what holds it gets exactly the holder's vertical velocity (0 on static ground), so game
// code may compare a resting velocity for equality.
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class b2World;
class b2Contact;
class b2Body;

namespace eng {

class BoxCollider2D;
class Collider2D;
class Engine;
class Rigidbody2D;
struct GroundRun;

class Physics {
public:
    static constexpr float kRestTolerance = 0.01f;
    static constexpr float kGravity = -9.81f;

    explicit Physics(Engine& engine);
    ~Physics();

    b2World& world() { return *world_; }

    // Adds `dt` game seconds and takes every whole fixed step they allow.
    void advance(float dt);
    // One fixed step: sync moved objects, step, settle resting bodies, write positions
    // back, dispatch events.
    void step();
    // Dispatches events queued outside a step (colliders disabled or destroyed).
    void dispatchPending();
    void dropPending() { events_.clear(); }
    uint64_t stepsTaken() const { return steps_; }

    // Called by the components and the engine.
    void bodyEnabled(Rigidbody2D& body);
    void bodyDisabled(Rigidbody2D& body);
    void colliderEnabled(Collider2D& collider);
    void colliderDisabled(Collider2D& collider);
    void objectMoved(GameObject& object);
    void massChanged(Rigidbody2D& body);

    // Internal: Box2D's listener reports here.
    void beginContact(b2Contact* contact);
    void endContact(b2Contact* contact);
    void preSolve(b2Contact* contact);

private:
    using PairKey = std::pair<Collider2D*, Collider2D*>;
    struct FixtureContact {
        PairKey pair{nullptr, nullptr};
        bool sensor = false;
        bool active = false;   // counted in its pair
        bool passing = false;  // going through a one-way platform
    };
    struct Event {
        enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit } kind;
        Ref<Collider2D> a, b;
        ObjectRef objectA, objectB;  // the colliders' objects
        ObjectRef bodyA, bodyB;      // the objects of their bodies, when other than those
        std::string tagA, tagB;
        int pointCount = 0;
        Vec2 points[2];
        Vec2 normal;  // from A towards B
    };
    class Listener;

    void attach(Collider2D& c);
    void detach(Collider2D& c);
    void rehome(GameObject& object, Rigidbody2D* except);
    void syncMoved();
    void settleResting();
    void writeBack();
    void dispatch(Event& e);
    void deliver(const ObjectRef& receiver, const ObjectRef& also, Event::Kind kind, Contact& contact);
    Collider2D* resolve(b2Contact* contact, bool sideA, float x);
    void activate(b2Contact* contact, FixtureContact& fc, bool trigger);
    void queue(Event::Kind kind, const PairKey& pair, b2Contact* contact);

    // Ground runs.
    void joinRun(BoxCollider2D& box);
    void leaveRun(BoxCollider2D& box);
    void refreshRun(GroundRun* run);
    void reshapeRun(GroundRun& run);
    void destroyRun(GroundRun* run);
    void reattribute(GroundRun& run, Collider2D* gone);

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    double accumulator_ = 0;
    uint64_t steps_ = 0;
    bool stepping_ = false;
    bool writingBack_ = false;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<ObjectRef> dirty_;
    std::vector<ObjectRef> syncing_;  // kept between steps so syncing allocates nothing
    std::vector<GroundRun*> dirtyRuns_;
    std::vector<std::unique_ptr<GroundRun>> runs_;
    std::unordered_map<b2Contact*, FixtureContact> contacts_;
    std::map<PairKey, int> pairs_;
    std::vector<Event> events_;
};

} // namespace eng
