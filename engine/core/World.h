#pragma once
// The objects of the loaded scenes and what the frame does with them: the roots (the active
// scene's, then the survivors'), the components waiting for start, the update and lateUpdate
// lists, coroutines, the destroy queue and the spares kept built ahead. GameObject and Component
// talk only to it. It knows no subsystem: the Engine above runs the frame, calling the steps
// below in the order Component.h documents, and whatever mirrors objects elsewhere (the
// physics) hears of their moves through a MoveObserver.
#include <cstdint>
#include <memory>
#include <string>
#include <stdexcept>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Hosted.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace eng {

class Engine;
struct Template;

// Told when a watched object's world transform changes (see GameObject::watch).
class MoveObserver {
public:
    virtual void objectMoved(GameObject& object) = 0;

protected:
    ~MoveObserver() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return scenes_; }
    // What the game lends its components (see Hosted.h).
    Hosted& hosted() { return hosted_; }

    // The Engine that runs this world, for the code above the engine's modules (the game's
    // components reach it through Component::engine). The world itself never calls it.
    Engine& engine() const { return *engine_; }
    void setEngine(Engine* engine) { engine_ = engine; }
    // The engine modules' own services, one per type, not owned: how a module's components
    // find their module (a collider its physics) without knowing the Engine.
    template <class T>
    void provideModule(T* module) {
        for (auto& m : modules_)
            if (*m.first == typeid(T)) {
                m.second = module;
                return;
            }
        modules_.push_back({&typeid(T), module});
    }
    template <class T>
    T& module() const {
        for (const auto& m : modules_)
            if (m.first == &typeid(T) || *m.first == typeid(T)) return *static_cast<T*>(m.second);
        throw std::logic_error(std::string("no module ") + typeid(T).name() + " in this world");
    }
    void setMoveObserver(MoveObserver* observer) { moveObserver_ = observer; }

    // Objects.
    // A new empty root object in the active scene.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // The object and its children go at the end of the frame. Missing or already destroyed
    // objects are ignored.
    void destroy(ObjectRef object);
    // Keeps a root object (and its children) alive across scene loads.
    void dontDestroyOnLoad(GameObject* object);

    // The first active object with this name / tag, in scene order; nullptr when none.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    // Every object of the loaded scenes, children included, in scene order.
    std::vector<GameObject*> allObjects() const;
    // Root objects: the active scene's, then the survivors'.
    std::vector<GameObject*> roots() const;
    // Calls fn(GameObject&) for each root in that order, without allocating, until it
    // returns false. fn must not create or destroy objects.
    template <class Fn>
    void forEachRoot(Fn&& fn) const {
        for (auto* list : {&sceneRoots_, &persistentRoots_})
            for (const ObjectRef& r : *list)
                if (GameObject* o = r.get())
                    if (!fn(*o)) return;
    }

    // Lower level, for loaders: objects built here are in no scene and get no hooks until
    // commit(), which adds the roots to the active scene and awakes every component in
    // depth-first order. discard() frees them without calling anything.
    GameObject* newObject(std::string name);
    void attachComponent(GameObject& object, std::unique_ptr<Component> component, uint32_t hooks);
    void commit(const std::vector<GameObject*>& roots);
    // Commits one built root placed at `position` with `rotation` degrees (an instance).
    void commitAt(GameObject* root, Vec3 position, float rotation);
    void discard(GameObject* root);

    template <class T>
    T* addComponent(GameObject& object) {
        auto owned = std::make_unique<T>();
        T* c = owned.get();
        attachComponent(object, std::move(owned), hooksOf<T>());
        if (object.store_) activate(*c);
        return c;
    }

    // Spares (see Engine::keepReady): one built, uncommitted instance per template asked for.
    void keepReady(const Template& tmpl, std::string name);
    // The spare of `tmpl`, which is then to be built again; nullptr when none is ready.
    GameObject* takeSpare(const Template& tmpl);
    // Builds one missing spare with `build` (nullptr: it cannot be built, and is no longer
    // kept) unless this frame was busy; either way the next frame starts quiet.
    template <class Build>
    void refillSpares(Build&& build) {
        bool busy = std::exchange(busyFrame_, false);
        if (busy) return;
        for (size_t i = 0; i < spares_.size(); ++i) {
            if (spares_[i].root) continue;
            spares_[i].root = build(*spares_[i].tmpl);
            if (!spares_[i].root) spares_.erase(spares_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    // Drops the spares of the template of that name, or every spare (nullptr).
    void dropSpares(const std::string* named);
    // Something was instantiated, destroyed, loaded or admitted: no frame for a spare.
    void markBusy() { busyFrame_ = true; }

    // The frame's steps, in the order the Engine calls them.
    void runStarts();
    void runUpdates();
    void runCoroutines();
    void runLateUpdates();
    void processDestroys();
    // Frees the active scene's objects (the survivors stay), calling their hooks.
    void unloadScene();
    // The scene `name` is now active and holds `roots`, committed.
    void sceneLoaded(const std::string& name, const std::vector<GameObject*>& roots);
    // Frees every object, calling their hooks, and drops routines and spares: the Engine's
    // teardown, while the subsystems the hooks reach still exist.
    void clear();

    // Internal hooks used by GameObject and Component.
    void objectMoved(GameObject& object) {
        if (moveObserver_) moveObserver_->objectMoved(object);
    }
    void reparent(GameObject& object, GameObject* newParent);
    void startCoroutine(Component& owner, Coroutine routine);

private:
    struct Routine {
        Component* owner;
        ObjectRef object;
        Coroutine coroutine;
        double wake;
    };
    struct Spare {
        const Template* tmpl;
        std::string name;  // the template's
        GameObject* root;  // built, not committed; nullptr while it is to be built again
    };

    void activate(Component& c);
    // The object and everything under it, depth first.
    static void collectTree(GameObject& object, std::vector<GameObject*>& order);
    void freeTree(GameObject* object, bool callHooks);

    Engine* engine_ = nullptr;
    std::vector<std::pair<const std::type_info*, void*>> modules_;
    MoveObserver* moveObserver_ = nullptr;
    Time time_;
    Input input_;
    Log log_;
    Random random_;
    SceneManager scenes_;
    Hosted hosted_;
    ObjectStore store_;

    std::vector<ObjectRef> sceneRoots_;
    std::vector<ObjectRef> persistentRoots_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Routine> routines_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<Spare> spares_;
    bool busyFrame_ = false;  // something was instantiated, destroyed, loaded or admitted
};

template <class T>
T* GameObject::addComponent() {
    return world_->addComponent<T>(*this);
}

} // namespace eng
