#pragma once
// A behaviour attached to a GameObject. The engine calls the hooks below; a component
// overrides only those it needs. Within one frame the order is always:
//   1. bodies and colliders placed ahead join the physics world (Engine::instantiateAhead),
//      and floors that lost a piece take their new shape; input is sampled (levels; edges
//      against the previous frame)
//   2. start(), for every component created since the last frame, in creation order, so
//      set-up runs before any contact can reach the component; then the contacts that
//      colliders created since the last frame already touch are reported (nothing moves),
//      so an object placed on the ground stands on it in its first update
//   3. update(), for every enabled component of an active object, in creation order; a touch
//      sampled in this frame acts in this frame
//   4. coroutines whose waits have elapsed are resumed
//   5. physics: the frame's scaled time in equal steps of at most Physics::kMaxStep game
//      seconds (no remainder is carried, so motion is even from drawn frame to drawn frame;
//      the drawn pose is the last step's, not interpolated). After each step its contact and
//      trigger begins and ends are dispatched, one per pair of colliders. A handler that sets
//      the time scale to 0 ends the stepping there; so does a time scale of 0 before it.
//   6. lateUpdate()
//   7. deferred work: destroys (which report contact and trigger ends), then a scene load
//   8. draw, present, pace
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class Coroutine;
class Fields;
class Input;
class Log;
class Random;
class Time;

struct ContactPoint {
    Vec2 point;
    Vec2 normal;  // points from the other object towards this one
};

// A contact or trigger overlap as one side sees it.
struct Contact {
    ObjectRef other;          // the other collider's object (empty once it is destroyed)
    std::string otherTag;     // its tag at the time of the event
    Component* otherCollider = nullptr;   // the other collider (valid during the callback only)
    int pointCount = 0;       // solid contacts only
    std::array<ContactPoint, 2> points{};
};

class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    World& world() const { return owner_->world(); }
    // The Engine running its world, for components above the engine's modules (the game's).
    Engine& engine() const { return owner_->engine(); }
    Time& time() const;
    Input& input() const;
    Log& log() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }
    // Its hooks and kinds (see Hook below).
    uint32_t hooks() const { return hooks_; }
    // The kind bits of its type (kFirstKind and up), which the module that defines the type
    // gives them meaning: read once, when the component is attached to its object.
    virtual uint32_t kinds() const { return 0; }

    // Names the fields a designer may set in data files, and the methods a button may call.
    virtual void describe(Fields& fields) {}

    // Hooks (see the frame order above).
    virtual void awake() {}   // once, when the object is created (active or not)
    virtual void start() {}   // once, before its first update
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onCollisionEnter(const Contact& contact) {}
    virtual void onCollisionExit(const Contact& contact) {}
    virtual void onTriggerEnter(const Contact& contact) {}
    virtual void onTriggerExit(const Contact& contact) {}

    // Starts a coroutine owned by this component; it stops when the object is destroyed.
    void startCoroutine(Coroutine routine);

protected:
    // For engine components: called when the component becomes enabled on an active object,
    // and when it stops being so (disabled, deactivated or destroyed).
    virtual void onEnable() {}
    virtual void onDisable() {}

private:
    friend class World;
    friend class GameObject;
    void refreshEnabledState();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;       // onEnable has run and onDisable not since
    bool awoken_ = false;
    bool started_ = false;
    uint32_t hooks_ = 0;
};

// Which per-frame hooks a component type overrides, so the world only calls those. The bits
// from kFirstKind up are the type's kinds (Component::kinds), so that a module finds its own
// types among an object's components (the physics, when the object moves, or a room's
// colliders are attached) without a dynamic_cast for every component.
enum Hook : uint32_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kFirstKind = 4,
};

template <class T>
constexpr uint32_t hooksOf() {
    uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
    return h;
}

template <class T>
Ref<T>::Ref(T* component) {
    if (component) {
        object_ = ObjectRef(&component->gameObject());
        ptr_ = component;
    }
}

} // namespace eng
