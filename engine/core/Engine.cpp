/*
 * Runs the frame and keeps the lists of live objects and components it works from. New trees come
 * from the loader unattached; commit links them to the scene and activate enters their components
 * in the start and update lists, then wakes them. During a frame, destroys and scene loads are
 * only queued, and they are carried out after the late updates, so the component pointers in those
 * lists stay valid while hooks run. freeTree undoes what commit did, clearing every list before
 * the objects go. Spare instances are built in frames where busyFrame_ stayed false.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/SceneWalk.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Backend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
// Decimal sums of frame times land a hair short of a whole wait; this much counts as done.
constexpr double kWaitTolerance = 1e-6;
} // namespace

Engine::Engine(Backend& backend, EngineConfig config) : backend_(backend), config_(std::move(config)) {
    random_.reseed(config_.seed);
    resources_ = std::make_unique<Resources>(config_.dataRoot, config_.assetRoot, log_);
    types_ = std::make_unique<TypeRegistry>();
    registerEngineTypes(*types_);
    loader_ = std::make_unique<SceneLoader>(*this);
    physics_ = std::make_unique<Physics>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    audio_ = std::make_unique<Audio>(*this);
    renderer_ = std::make_unique<Renderer>(*this);
}

Engine::~Engine() {
    log_.summariseRepeats();
    // Spares are in neither root list, so the walk below would not reach them.
    dropSpares(nullptr);
    for (auto* list : {&sceneRoots_, &persistentRoots_}) {
        // Walks a copy, because freeTree erases each root from the list itself.
        auto roots = *list;
        for (ObjectRef r : roots)
            if (GameObject* o = r.get()) freeTree(o, true);
    }
    physics_->dropPending();
    routines_.clear();
}

void Engine::frame() {
    time_.beginFrame(backend_.frameSeconds());
    // Objects placed ahead in the last frame; this frame has their fixtures to make and is
    // no frame for building a spare.
    if (physics_->admitHeld()) busyFrame_ = true;
    physics_->refreshDirtyRuns();

    // The sample is a member reused from frame to frame, so its lists are emptied before the
    // backend fills them.
    inputSample_.pointer.clear();
    inputSample_.clicks.clear();
    backend_.pollInput(framesDone_, inputSample_);
    input_.sample(inputSample_);
    if (inputSample_.quit) quit_ = true;
    ui_->handle(inputSample_);
    hosted_.runFrameHooks();

    runStarts();
    physics_->discoverContacts();
    runUpdates();
    runCoroutines();
    // A time scale of 0 set before the physics (a pause, a death in update) freezes the world
    // in this frame already.
    if (time_.timeScale() > 0) physics_->advance(time_.deltaTime());
    runLateUpdates();
    processDestroys();
    processSceneLoad();
    // Runs after the destroys and the scene load, so that either of them can still mark this frame
    // as busy.
    refillSpares();

    audio_->update();
    if (backend_.presents()) {
        drawList_.reset();
        renderer_->build(drawList_);
        backend_.present(drawList_);
    }
    backend_.pace(vSyncCount_, targetFrameRate_);
    ++framesDone_;
}

std::string Engine::loadSceneNow(const std::string& name) {
    std::vector<GameObject*> built;
    try {
        built = loader_->buildScene(name);
    } catch (const DataError& e) {
        return e.what();
    }
    // Reached only when the whole scene has been built, so a DataError above leaves the running
    // scene untouched.
    unloadScene();
    scenes_.active_ = name;
    // Reset before commit, because awake runs inside it and may ask for other pacing.
    vSyncCount_ = kDefaultVSyncCount;
    targetFrameRate_ = kDefaultTargetFrameRate;
    commit(built);
    return {};
}

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    GameObject* o = newObject(std::move(name));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        // The object does not pass through commit, so it takes its parent's active state here.
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        sceneRoots_.push_back(o->ref());
    }
    return o;
}

GameObject* Engine::instantiate(const Template& tmpl, Vec3 position, float rotation) {
    busyFrame_ = true;
    GameObject* root = nullptr;
    for (Spare& s : spares_)
        if (s.tmpl == &tmpl && s.root) std::swap(root, s.root);
    if (!root) try {
        root = loader_->buildTemplate(tmpl);
    } catch (const DataError& e) {
        log_.error(std::string("cannot instantiate \"") + tmpl.name + "\": " + e.what());
        return nullptr;
    }
    // The pose is set before commit so that awake already sees the object in its place.
    root->localPosition_ = position;
    root->localRotation_ = rotation;
    commit({root});
    return root;
}

GameObject* Engine::instantiateAhead(const Template& tmpl, Vec3 position, float outOfReach) {
    // The previous hold is put back afterwards. instantiate catches DataError itself, so a
    // template that cannot be built does not leave the hold on.
    float was = physics_->hold(outOfReach);
    GameObject* root = instantiate(tmpl, position);
    physics_->hold(was);
    return root;
}

std::string Engine::tryBuild(const Template& tmpl) {
    try {
        discard(loader_->buildTemplate(tmpl));
    } catch (const DataError& e) {
        return e.what();
    }
    return {};
}

void Engine::keepReady(const Template& tmpl) {
    for (const Spare& s : spares_)
        if (s.tmpl == &tmpl) return;
    // Only the request is recorded here; the build waits for refillSpares. The template is kept by
    // address, so its spares must be dropped before it is.
    spares_.push_back({&tmpl, nullptr});
}

void Engine::refillSpares() {
    bool busy = busyFrame_;
    // Cleared even when the frame was busy, so each busy frame puts off the refill by one frame
    // only. Work done between frames counts towards the next one.
    busyFrame_ = false;
    if (busy) return;
    for (size_t i = 0; i < spares_.size(); ++i) {
        if (spares_[i].root) continue;
        try {
            spares_[i].root = loader_->buildTemplate(*spares_[i].tmpl);
        } catch (const DataError&) {
            // instantiate reports it when the template is used; a spare is only a head start.
            spares_.erase(spares_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // One attempt a frame: two empty entries need two quiet frames.
        return;
    }
}

void Engine::dropSpares(const std::string* named) {
    // A null name matches every spare. An entry that was not filled yet has a null root, which
    // discard ignores.
    std::erase_if(spares_, [&](Spare& s) {
        if (named && s.tmpl->name != *named) return false;
        discard(s.root);
        return true;
    });
}

void Engine::forgetTemplate(const std::string& name) {
    // Spares go first, since their entries point at the template that is about to be forgotten.
    dropSpares(&name);
    loader_->forget(name);
    resources_->forgetTemplate(name);
}

void Engine::destroy(ObjectRef object) {
    GameObject* o = object.get();
    if (!o || o->destroyPending_) return;
    // The flag makes a second destroy of the same object do nothing. The object itself stays in
    // the tree until processDestroys.
    o->destroyPending_ = true;
    destroyQueue_.push_back(object);
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Survival is decided for whole trees, so asking it for a child keeps its root and all its
    // siblings too.
    GameObject* root = object->root();
    if (root->persistent_) return;
    root->persistent_ = true;
    auto it = std::find(sceneRoots_.begin(), sceneRoots_.end(), ObjectRef(root));
    if (it != sceneRoots_.end()) sceneRoots_.erase(it);
    persistentRoots_.push_back(root->ref());
}

GameObject* Engine::find(std::string_view name) const {
    GameObject* found = nullptr;
    visitActiveObjects(*this, [&](GameObject& o) {
        // Returning false ends the walk, so the first match in visiting order wins.
        if (o.name_ == name) found = &o;
        return !found;
    });
    return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    visitActiveObjects(*this, [&](GameObject& o) {
        if (o.tag_ == tag) found = &o;
        return !found;
    });
    return found;
}

std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out;
    forEachRoot([&](GameObject& root) {
        collectTree(root, out);
        return true;
    });
    return out;
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> out;
    forEachRoot([&](GameObject& root) {
        out.push_back(&root);
        return true;
    });
    return out;
}

GameObject* Engine::newObject(std::string name) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = owned.get();
    store_.add(std::move(owned));
    return raw;
}

void Engine::attachComponent(GameObject& object, std::unique_ptr<Component> component, uint32_t hooks) {
    component->owner_ = &object;
    component->hooks_ = hooks;
    object.components_.push_back(std::move(component));
    object.found_ = {};
}

void Engine::collectTree(GameObject& object, std::vector<GameObject*>& order) {
    // Parents are listed before their children. commit relies on this to derive active flags, and
    // the freeing code walks the list backwards to remove children first.
    order.push_back(&object);
    for (GameObject* c : object.children_) collectTree(*c, order);
}

void Engine::commit(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> order;
    for (GameObject* r : roots) {
        r->parent_ = nullptr;
        sceneRoots_.push_back(r->ref());
        collectTree(*r, order);
    }
    // Built objects carry their own flags from the file; parents come before their children
    // in `order`, so the hierarchy's flags follow in one pass, before anything wakes.
    for (GameObject* o : order)
        o->activeInHierarchy_ = (o->parent_ ? o->parent_->activeInHierarchy_ : true) && o->activeSelf_;
    for (GameObject* o : order) {
        o->transformStamp_ = nextTransformStamp();
        // Each component is woken and enabled before the next one wakes, so an awake cannot count
        // on later components being awake. The whole tree's active flags are already right.
        for (auto& c : o->components_) activate(*c);
    }
}

void Engine::activate(Component& c) {
    // Entered in the lists before awake, so that components created by this awake come after it in
    // creation order.
    startQueue_.push_back(&c);
    if (c.hooks_ & kHookUpdate) updateList_.push_back(&c);
    if (c.hooks_ & kHookLateUpdate) lateUpdateList_.push_back(&c);
    c.awake();
    // Set only after awake, so a setEnabled call made inside awake fires no hook; the refresh
    // below then calls onEnable once if the final state asks for it.
    c.awoken_ = true;
    c.refreshEnabledState();
}

// Frees a tree without hooks and without touching the root, start or update lists, so it suits
// only trees that were not committed.
void Engine::discard(GameObject* root) {
    if (!root) return;
    std::vector<GameObject*> order;
    collectTree(*root, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) store_.remove((*it)->id_);
}

void Engine::reparent(GameObject& object, GameObject* newParent) {
    // Reads parent_ as the old parent, so this must run before that pointer is changed. A root
    // that stays a root moves to the end of the scene's list.
    if (!object.parent_) {
        for (auto* list : {&sceneRoots_, &persistentRoots_}) {
            auto it = std::find(list->begin(), list->end(), ObjectRef(&object));
            if (it != list->end()) list->erase(it);
        }
    }
    if (!newParent) sceneRoots_.push_back(object.ref());
}

void Engine::objectMoved(GameObject& object) { physics_->objectMoved(object); }

void Engine::startCoroutine(Component& owner, Coroutine routine) {
    // The body has already run to its first wait; one that is done never waited and needs no
    // entry.
    if (routine.done()) return;
    // At time 12.0, a first wait of 1 second gives a wake time of 13.0.
    double wake = time_.time() + routine.pendingWait();
    routines_.push_back({&owner, ObjectRef(&owner.gameObject()), std::move(routine), wake});
}

void Engine::runStarts() {
    // Components created by a start() are started in the same pass.
    std::vector<Component*> waiting;
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        // The queue is swapped out because start may add to it; the outer loop then takes the
        // additions as the next batch.
        batch.swap(startQueue_);
        for (Component* c : batch) {
            if (c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                // Inactive components go back in the queue after the pass, and start in the first
                // frame that finds them active.
                waiting.push_back(c);
                continue;
            }
            // Set before the call, so that start runs once at most.
            c->started_ = true;
            c->start();
        }
    }
    startQueue_ = std::move(waiting);
}

void Engine::runUpdates() {
    // Goes by index because an update may create components and grow the list. Those are reached
    // in this same loop but skipped, as they have not started.
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->update();
    }
}

void Engine::runCoroutines() {
    double now = time_.time();
    bool finished = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        // The owner's object is gone. Erasing waits until after the loop so that the indexes hold.
        if (!routines_[i].object) {
            finished = true;
            continue;
        }
        // With a wake time of 1.0, a clock at 0.9999995 passes, since adding the tolerance gives
        // 1.0000005.
        if (now + kWaitTolerance < routines_[i].wake) continue;
        routines_[i].coroutine.resume();  // may start others, which moves the vector
        // Looked up after the resume, as a reference taken before it could dangle. The next wait
        // counts from now, not from the old wake time: a routine due at 1.00 but resumed at 1.01
        // that waits 1 second wakes at 2.01.
        Routine& r = routines_[i];
        if (r.coroutine.done())
            finished = true;
        else
            r.wake = now + r.coroutine.pendingWait();
    }
    if (finished)
        std::erase_if(routines_, [](const Routine& r) { return !r.object || r.coroutine.done(); });
}

void Engine::runLateUpdates() {
    for (size_t i = 0; i < lateUpdateList_.size(); ++i) {
        Component* c = lateUpdateList_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->lateUpdate();
    }
}

void Engine::processDestroys() {
    if (!destroyQueue_.empty()) busyFrame_ = true;
    // Hooks run by freeTree may destroy more objects; the loop repeats until none are queued. An
    // object already freed with its parent gives a null reference and is passed over.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectRef> batch;
        batch.swap(destroyQueue_);
        for (ObjectRef r : batch)
            if (GameObject* o = r.get()) freeTree(o, true);
    }
    physics_->dispatchPending();
}

void Engine::processSceneLoad() {
    if (!scenes_.pending_) return;
    std::string name = *scenes_.pending_;
    // Cleared before loading, so a load requested by the new scene's awake is kept for the next
    // frame, and a failed load is not retried.
    scenes_.pending_.reset();
    std::string error = loadSceneNow(name);
    if (!error.empty()) log_.error("scene \"" + name + "\" was not loaded: " + error);
}

void Engine::freeTree(GameObject* object, bool callHooks) {
    std::vector<GameObject*> order;
    collectTree(*object, order);
    // With this flag set, refreshEnabledState finds that no component should be live, so those
    // that were get onDisable while the whole tree still exists.
    for (GameObject* o : order) o->destroyPending_ = true;
    if (callHooks)
        for (GameObject* o : order)
            for (auto& c : o->components_) c->refreshEnabledState();

    // Marked on the objects rather than gathered in a set: the lists below are walked once
    // each, and a room's tree is freed without building anything.
    for (GameObject* o : order) o->freeing_ = true;
    auto gone = [](const Component* c) { return c->owner_->freeing_; };
    // The lists hold raw pointers and the test reads each component's owner, so they are cleared
    // before any object is removed.
    std::erase_if(startQueue_, gone);
    std::erase_if(updateList_, gone);
    std::erase_if(lateUpdateList_, gone);
    std::erase_if(routines_, [&](const Routine& r) { return gone(r.owner); });

    if (GameObject* parent = object->parent_) {
        auto& siblings = parent->children_;
        // The top object leaves its parent's list or the root lists; links inside the tree need no
        // undoing, as all of it goes.
        siblings.erase(std::find(siblings.begin(), siblings.end(), object));
        object->parent_ = nullptr;
    } else {
        for (auto* list : {&sceneRoots_, &persistentRoots_}) {
            auto it = std::find(list->begin(), list->end(), ObjectRef(object));
            if (it != list->end()) list->erase(it);
        }
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) store_.remove((*it)->id_);
}

void Engine::unloadScene() {
    busyFrame_ = true;
    dropSpares(nullptr);
    // A copy again, as freeTree edits the list. Persistent roots are not in it and so survive the
    // load.
    auto roots = sceneRoots_;
    for (ObjectRef r : roots)
        if (GameObject* o = r.get()) freeTree(o, true);
    // Contacts between the old scene's objects mean nothing to the new one.
    physics_->dropPending();
}

} // namespace eng
