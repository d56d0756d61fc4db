#pragma once
// The runtime: owns every object and service and runs the frame (see Component.h for the
// order of one frame). It knows nothing about the game; the game registers its component
// types and loads its first scene.
#include <memory>
#include <string>
#include <string_view>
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
#include "engine/render/DrawList.h"

namespace eng {

class Audio;
class Backend;
class Physics;
class Renderer;
class Resources;
class SceneLoader;
struct Template;
class TypeRegistry;
class UiSystem;

struct EngineConfig {
    std::string dataRoot;   // scenes/, templates/, animations/, audio/ live here
    std::string assetRoot;  // the generated sprites and sounds
    std::string dataDir;    // the per-user directory the game writes to
    uint64_t seed = 0;
};

class Engine {
public:
    Engine(Backend& backend, EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services.
    Backend& backend() { return backend_; }
    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return scenes_; }
    Physics& physics() { return *physics_; }
    Resources& resources() { return *resources_; }
    TypeRegistry& types() { return *types_; }
    UiSystem& ui() { return *ui_; }
    Audio& audio() { return *audio_; }
    Renderer& renderer() { return *renderer_; }
    // What the game lends its components (see Hosted.h).
    Hosted& hosted() { return hosted_; }

    // Frame pacing, as the game asks for it (the backend does the waiting). The pacing belongs
    // to the scene: each scene starts at these defaults, whatever the one before asked for,
    // and its components may ask for their own in awake.
    static constexpr int kDefaultVSyncCount = 1;
    static constexpr int kDefaultTargetFrameRate = 60;
    void setVSyncCount(int count) { vSyncCount_ = count; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int vSyncCount() const { return vSyncCount_; }
    int targetFrameRate() const { return targetFrameRate_; }

    // Runs one frame.
    void frame();
    // Frames completed so far.
    uint64_t framesDone() const { return framesDone_; }
    bool quitRequested() const { return quit_; }

    // Loads a scene at once (outside a frame: at start-up and in tests). Returns an empty
    // string, or the reason it failed, in which case nothing changed.
    std::string loadSceneNow(const std::string& name);

    // Objects.
    // A new empty root object in the active scene.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Creates a template's objects at once, the root at `position` with `rotation` degrees.
    // Their awake runs now, their start before the next frame's updates. Returns the root, or
    // nullptr (and a log line) when the template cannot be built.
    GameObject* instantiate(const Template& tmpl, Vec3 position, float rotation = 0);
    // The same, for objects placed ahead of play, beyond the reach of anything moving for
    // `outOfReach` game seconds (the chain's next room): their bodies and colliders join the
    // physics world at the start of the next frame, or sooner when this frame has more than
    // that much physics left (a high time scale), so that the frame that places them in the
    // middle of its physics does not also pay for their fixtures.
    GameObject* instantiateAhead(const Template& tmpl, Vec3 position, float outOfReach);
    // Keeps one instance of `tmpl` built ahead, outside every scene, so that instantiating it
    // costs only placing and waking it: for a template spawned again and again in play (a
    // room of the chain). The spare is built at the end of a quiet frame (one that
    // instantiated, destroyed, loaded and admitted nothing), one spare a frame, and again
    // after each use. Spares go with the scene that asked for them. Since a spare is built
    // before it is used, whatever a component's constructor takes from the game is taken then.
    void keepReady(const Template& tmpl);
    // Builds a template and frees it at once, calling nothing: empty, or why it cannot be
    // built (checkers report this instead of a log line).
    std::string tryBuild(const Template& tmpl);
    // Forgets the template read under this name, and that it was checked, so its next use
    // reads the file again (a file rewritten while the engine runs). No object may still
    // refer to it.
    void forgetTemplate(const std::string& name);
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
    void discard(GameObject* root);

    template <class T>
    T* addComponent(GameObject& object) {
        auto owned = std::make_unique<T>();
        T* c = owned.get();
        attachComponent(object, std::move(owned), hooksOf<T>());
        if (object.store_) activate(*c);
        return c;
    }

    // Internal hooks used by GameObject and Component.
    void objectMoved(GameObject& object);
    void reparent(GameObject& object, GameObject* newParent);
    uint64_t nextTransformStamp() { return ++transformClock_; }
    void startCoroutine(Component& owner, Coroutine routine);

private:
    struct Routine {
        Component* owner;
        ObjectRef object;
        Coroutine coroutine;
        double wake;
    };

    void activate(Component& c);
    // The object and everything under it, depth first.
    static void collectTree(GameObject& object, std::vector<GameObject*>& order);
    void runStarts();
    void runUpdates();
    void runCoroutines();
    void runLateUpdates();
    void processDestroys();
    void processSceneLoad();
    // Builds one missing spare (see keepReady) unless this frame was busy.
    void refillSpares();
    void dropSpares(const std::string* named);
    void freeTree(GameObject* object, bool callHooks);
    void unloadScene();

    Backend& backend_;
    EngineConfig config_;
    Time time_;
    Input input_;
    Log log_;
    Random random_;
    SceneManager scenes_;
    Hosted hosted_;
    ObjectStore store_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Renderer> renderer_;

    std::vector<ObjectRef> sceneRoots_;
    std::vector<ObjectRef> persistentRoots_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Routine> routines_;
    std::vector<ObjectRef> destroyQueue_;
    struct Spare {
        const Template* tmpl;
        GameObject* root;  // built, not committed; nullptr while it is to be built again
    };
    std::vector<Spare> spares_;
    bool busyFrame_ = false;  // something was instantiated, destroyed, loaded or admitted
    DrawList drawList_;
    InputSample inputSample_;
    uint64_t transformClock_ = 0;
    uint64_t framesDone_ = 0;
    // Until a scene asks for its own pacing (the runners ask for 30), frames are paced like a
    // display, so a menu does not spin a core.
    int vSyncCount_ = kDefaultVSyncCount;
    int targetFrameRate_ = kDefaultTargetFrameRate;
    bool quit_ = false;
};

template <class T>
T* GameObject::addComponent() {
    return engine_->addComponent<T>(*this);
}

} // namespace eng
