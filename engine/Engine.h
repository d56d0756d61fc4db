#pragma once
// The runtime on top: owns the World and every subsystem, wires each with the narrow
// references it needs, and runs the frame (see Component.h for the order of one frame). It
// knows nothing about the game; the game registers its component types and loads its first
// scene.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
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
    World& world() { return world_; }
    Backend& backend() { return backend_; }
    const EngineConfig& config() const { return config_; }
    Time& time() { return world_.time(); }
    Input& input() { return world_.input(); }
    Log& log() { return world_.log(); }
    Random& random() { return world_.random(); }
    SceneManager& scenes() { return world_.scenes(); }
    Physics& physics() { return *physics_; }
    Resources& resources() { return *resources_; }
    TypeRegistry& types() { return *types_; }
    UiSystem& ui() { return *ui_; }
    Audio& audio() { return *audio_; }
    Renderer& renderer() { return *renderer_; }
    // What the game lends its components (see Hosted.h).
    Hosted& hosted() { return world_.hosted(); }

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

    // Objects (see World for those that only look at or change the object tree).
    GameObject* createObject(std::string name, GameObject* parent = nullptr) {
        return world_.createObject(std::move(name), parent);
    }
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
    void destroy(ObjectRef object) { world_.destroy(object); }
    // Keeps a root object (and its children) alive across scene loads.
    void dontDestroyOnLoad(GameObject* object) { world_.dontDestroyOnLoad(object); }

    // The first active object with this name / tag, in scene order; nullptr when none.
    GameObject* find(std::string_view name) const { return world_.find(name); }
    GameObject* findWithTag(std::string_view tag) const { return world_.findWithTag(tag); }
    // Every object of the loaded scenes, children included, in scene order.
    std::vector<GameObject*> allObjects() const { return world_.allObjects(); }
    // Root objects: the active scene's, then the survivors'.
    std::vector<GameObject*> roots() const { return world_.roots(); }
    template <class Fn>
    void forEachRoot(Fn&& fn) const {
        world_.forEachRoot(std::forward<Fn>(fn));
    }
    void startCoroutine(Component& owner, Coroutine routine) { world_.startCoroutine(owner, std::move(routine)); }

    // Lower level, for loaders and tests (see World).
    GameObject* newObject(std::string name) { return world_.newObject(std::move(name)); }
    void attachComponent(GameObject& object, std::unique_ptr<Component> component, uint32_t hooks) {
        world_.attachComponent(object, std::move(component), hooks);
    }
    void commit(const std::vector<GameObject*>& roots) { world_.commit(roots); }
    void discard(GameObject* root) { world_.discard(root); }
    template <class T>
    T* addComponent(GameObject& object) {
        return world_.addComponent<T>(object);
    }

private:
    void processSceneLoad();
    // On a still screen: reads templates and rooms not read yet, for a few milliseconds, so
    // that the scene the player goes to next is not held up parsing them.
    void readAhead();
    // A template's objects, built and not committed; throws DataError.
    GameObject* build(const Template& tmpl);

    // The world is made first and goes last: every subsystem's components live in it.
    World world_;
    Backend& backend_;
    EngineConfig config_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Renderer> renderer_;

    DrawList drawList_;
    InputSample inputSample_;
    uint64_t framesDone_ = 0;
    // Until a scene asks for its own pacing (the runners ask for 30), frames are paced like a
    // display, so a menu does not spin a core.
    int vSyncCount_ = kDefaultVSyncCount;
    int targetFrameRate_ = kDefaultTargetFrameRate;
    bool quit_ = false;
    std::optional<std::vector<std::string>> unread_;  // the templates left to read ahead, last first
};

} // namespace eng
