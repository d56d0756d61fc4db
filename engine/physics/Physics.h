#pragma once
// The bridge to Box2D. Each frame the world advances by exactly that frame's scaled time, in
// equal steps of at most kMaxStep game seconds (no remainder carried over, so a body in free
// flight moves the same distance every drawn frame). Contact and trigger events collected during
// a step are dispatched right after it, never from inside Box2D's callbacks, one begin and one
// end per pair of colliders however many fixtures make each of them. A handler that sets the
// time scale to 0 (a death) ends the frame's stepping after that step: nothing moves on.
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
#include "engine/core/World.h"
#include "engine/physics/ContactPairs.h"
#include "engine/physics/GroundRuns.h"

struct b2AABB;
class b2World;
class b2Contact;
class b2Body;
class b2Fixture;

namespace eng {

class BoxCollider2D;
class Collider2D;
class Log;
class Time;
class Rigidbody2D;

class Physics : public MoveObserver, private GroundRuns::Observer {
public:
    static constexpr float kRestTolerance = 0.01f;
    static constexpr float kGravity = -9.81f;
    // The longest step: 1/60 game second keeps a running character (10 units a second) moving a
    // sixth of a unit per step, well under the thinnest wall or floor a room may have.
    static constexpr float kMaxStep = 1.0f / 60.0f;
    // Past this many steps a frame's steps grow longer instead of more numerous, so a frame's
    // work stays bounded at any time scale. 240 steps cover the longest frame (0.1 s) up to time
    // scale 40 at full resolution.
    static constexpr int kMaxStepsPerFrame = 240;

    // Steps by `time`'s scale (a handler that sets it to 0 ends a frame's stepping) and
    // reports what it cannot mirror to `log`.
    Physics(Time& time, Log& log);
    ~Physics();

    b2World& world() { return *world_; }

    // The number of equal steps a frame of `dt` game seconds is cut into.
    static int stepsFor(float dt);
    // Advances the world by `dt` game seconds in stepsFor(dt) equal steps, spreading each
    // body's travel (Rigidbody2D::travel) evenly over them. Stops early when a handler sets the
    // time scale to 0; travel not yet covered is dropped.
    void advance(float dt);
    // One step of `h` seconds: sync moved objects, step, settle resting bodies, write positions
    // back, dispatch events.
    void step(float h);
    // While holding (`seconds` > 0), bodies and colliders that are enabled wait outside the
    // world until admitHeld, which the engine calls at the start of each frame before anything
    // else runs, or until a step would take them past `seconds` of game time waiting,
    // whichever comes first: for objects placed ahead of play, out of reach for that long (see
    // Engine::instantiateAhead). They join in the order they were enabled: all at once when a
    // body is among them, else kAdmittedPerFrame static colliders a frame, so that a large
    // room (a gate of switch cubes) spreads its fixtures over a few frames. Returns the
    // setting before; 0 stops holding.
    float hold(float seconds) { return std::exchange(holding_, seconds); }
    static constexpr size_t kAdmittedPerFrame = 8;
    // `all`: everything waiting, else a frame's share. Whether anything was waiting.
    bool admitHeld(bool all = false);
    // Reshapes the ground runs that lost a piece since the last step (see GroundRuns). The
    // engine calls it at the start of each frame, after admitHeld and before anything can
    // look into the world, so that what a look sees never depends on who looked before.
    void refreshDirtyRuns();
    // Reports the contacts that colliders enabled since the last step already have, without
    // moving anything, so that a body placed on the ground stands on it from its first update.
    // When there can be none (only static colliders came or went, touching no dynamic body,
    // and nothing moved), it does nothing: the next step finds their pairs.
    void discoverContacts();
    // Dispatches events queued outside a step (colliders disabled or destroyed).
    void dispatchPending();
    void dropPending() { events_.clear(); }
    uint64_t stepsTaken() const { return steps_; }
    // The collider a fixture of this world stands for at world x: its own, or for a merged
    // ground run the member under x (or nearest to it). For queries made between frames.
    Collider2D* colliderAt(b2Fixture* fixture, float x) const;

    // Called by the components and the engine.
    void bodyEnabled(Rigidbody2D& body);
    void bodyDisabled(Rigidbody2D& body);
    void colliderEnabled(Collider2D& collider);
    void colliderDisabled(Collider2D& collider);
    void objectMoved(GameObject& object) override;
    void massChanged(Rigidbody2D& body);

    // The floating origin: every root object is about to move by `offset`. Box2D moves its
    // bodies and its broad phase by the same amount in place, so that the objects' moves that
    // follow cost a transform each instead of re-filing every fixture and finding every pair
    // again. Every object with physics is synced at the next step as if it had moved, so one
    // that stays put is put back where it is.
    void shiftOrigin(Vec2 offset);

    // Internal: Box2D's listener reports here.
    void beginContact(b2Contact* contact);
    void endContact(b2Contact* contact);
    void preSolve(b2Contact* contact);

private:
    // A pair of colliders, the one that entered the world first first, so that fixtures
    // reported in either order count towards the same pair, and the two sides of an event
    // are told in the same order in every run (addresses differ from run to run).
    using PairKey = ContactPairs::Pair;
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
    PairKey keyOf(b2Contact* contact, float x) const;
    // A pair's count of touching fixture contacts changes by `delta`. Outside a step the begin
    // or end is queued at once; during a step it is settled when the step ends, so a fixture
    // that stops touching while another of the same pair starts gives no event.
    void countPair(const PairKey& pair, int delta, bool sensor, b2Contact* contact);
    void settlePairs();
    void queue(Event::Kind kind, const PairKey& pair, b2Contact* contact);
    void applyTravel(float share);
    bool finitePose(GameObject& o);

    // What the physics keeps per object: how many of its bodies and colliders are in the
    // world (the object is watched while any are), and whether it moved since the last sync.
    // Keyed by address, so an entry whose object is gone is recognised by its handle and
    // starts over, as a new object at that address would.
    struct Tracked {
        ObjectRef object;
        int users = 0;
        bool dirty = false;
    };
    Tracked& tracked(GameObject& o);
    void track(GameObject& o);
    void untrack(GameObject& o);
    void synced(GameObject& o);
    std::unordered_map<const GameObject*, Tracked> tracked_;

    // What the ground runs tell: where static ground came or went, and contacts to rename.
    void runChanged(const b2AABB& area) override;
    void memberLeft(GroundRun& run, Collider2D* gone) override;

    Time& time_;
    Log& log_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    GroundRuns runs_;
    uint64_t steps_ = 0;
    uint64_t nextSerial_ = 1;
    bool stepping_ = false;
    bool writingBack_ = false;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<ObjectRef> dirty_;
    std::vector<ObjectRef> syncing_;  // kept between steps so syncing allocates nothing
    std::unordered_map<b2Contact*, FixtureContact> contacts_;
    ContactPairs pairs_;
    std::vector<Event> events_;
    float travelShare_ = 0;
    bool newColliders_ = false;
    // Since the last step: whether a body, or a collider on one, came; and where static
    // colliders came or a ground run lost a piece.
    bool discoverAll_ = false;
    std::vector<b2AABB> staticChanges_;
    bool touchesDynamic(const b2AABB& box) const;
    float holding_ = 0;
    std::vector<Component*> held_;  // Rigidbody2D and Collider2D, in the order enabled
    float heldFor_ = 0, heldAtMost_ = 0;  // game seconds waited, and the least allowed
    void keep(Component& c);
};

} // namespace eng
