/*
 * Carries objects from building to freeing. newObject() puts a bare object in store_,
 * createObject() or commit() gives it a place in the scene, and activate() enters its components
 * in the start and update lists that the run steps walk. Those lists hold raw component pointers,
 * so freeTree() must purge them before store_ lets the objects go; roots and queued destroys are
 * held as ObjectRefs, which are resolved again at each use. Objects that were never committed,
 * such as spares, are in none of these lists and leave through discard().
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/SceneWalk.h"

namespace eng {

namespace {
// Decimal sums of frame times land a hair short of a whole wait; this much counts as done.
constexpr double kWaitTolerance = 1e-6;
} // namespace

World::World() = default;

World::~World() { clear(); }

void World::clear() {
    dropSpares(nullptr);
    for (auto* list : {&sceneRoots_, &persistentRoots_}) {
        // Walks a copy, because freeTree() erases each root from the list itself.
        auto roots = *list;
        for (ObjectRef r : roots)
            if (GameObject* o = r.get()) freeTree(o, true);
    }
    routines_.clear();
}

GameObject* World::createObject(std::string name, GameObject* parent) {
    GameObject* o = newObject(std::move(name));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        sceneRoots_.push_back(o->ref());
    }
    return o;
}

void World::keepReady(const Template& tmpl, std::string name) {
    // Templates are matched by address, so asking again for the same one keeps a single spare. The
    // entry starts with a null root, which is what refillSpares() looks for.
    for (const Spare& s : spares_)
        if (s.tmpl == &tmpl) return;
    spares_.push_back({&tmpl, std::move(name), nullptr});
}

GameObject* World::takeSpare(const Template& tmpl) {
    GameObject* root = nullptr;
    // The swap leaves nullptr in the entry, which stays in the list, so that refillSpares() builds
    // a replacement later.
    for (Spare& s : spares_)
        if (s.tmpl == &tmpl && s.root) std::swap(root, s.root);
    return root;
}

void World::dropSpares(const std::string* named) {
    std::erase_if(spares_, [&](Spare& s) {
        if (named && s.name != *named) return false;
        discard(s.root);
        return true;
    });
}

void World::destroy(ObjectRef object) {
    GameObject* o = object.get();
    // The flag keeps an object from being queued twice. freeTree() sets it on a whole tree too, so
    // a hook that destroys part of a tree already being freed changes nothing.
    if (!o || o->destroyPending_) return;
    o->destroyPending_ = true;
    destroyQueue_.push_back(object);
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // A child may be passed: its whole tree is kept, since survival is decided by which list holds
    // the root.
    GameObject* root = object->root();
    if (root->persistent_) return;
    root->persistent_ = true;
    auto it = std::find(sceneRoots_.begin(), sceneRoots_.end(), ObjectRef(root));
    if (it != sceneRoots_.end()) sceneRoots_.erase(it);
    persistentRoots_.push_back(root->ref());
}

GameObject* World::find(std::string_view name) const {
    GameObject* found = nullptr;
    visitActiveObjects(*this, [&](GameObject& o) {
        if (o.name_ == name) found = &o;
        return !found;
    });
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    visitActiveObjects(*this, [&](GameObject& o) {
        if (o.tag_ == tag) found = &o;
        return !found;
    });
    return found;
}

std::vector<GameObject*> World::allObjects() const {
    std::vector<GameObject*> out;
    forEachRoot([&](GameObject& root) {
        collectTree(root, out);
        return true;
    });
    return out;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    forEachRoot([&](GameObject& root) {
        out.push_back(&root);
        return true;
    });
    return out;
}

GameObject* World::newObject(std::string name) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = owned.get();
    store_.add(std::move(owned));
    return raw;
}

void World::attachComponent(GameObject& object, std::unique_ptr<Component> component, uint32_t hooks) {
    component->owner_ = &object;
    // Merges the hooks known from the type with those the component reports. activate() reads
    // these bits to choose the update lists, so they must be set before it runs.
    component->hooks_ = hooks | component->kinds();
    object.components_.push_back(std::move(component));
    object.found_ = {};
}

void World::collectTree(GameObject& object, std::vector<GameObject*>& order) {
    order.push_back(&object);
    for (GameObject* c : object.children_) collectTree(*c, order);
}

void World::commitAt(GameObject* root, Vec3 position, float rotation) {
    // Placed before commit(), so that awake() already sees the final position and rotation.
    root->localPosition_ = position;
    root->localRotation_ = rotation;
    commit({root});
}

void World::commit(const std::vector<GameObject*>& roots) {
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
    for (GameObject* o : order)
        for (auto& c : o->components_) activate(*c);
}

void World::activate(Component& c) {
    // Queued before awake() runs, so a component that awake() adds lands behind this one in the
    // start queue.
    startQueue_.push_back(&c);
    if (c.hooks_ & kHookUpdate) updateList_.push_back(&c);
    if (c.hooks_ & kHookLateUpdate) lateUpdateList_.push_back(&c);
    c.awake();
    c.awoken_ = true;
    c.refreshEnabledState();
}

void World::discard(GameObject* root) {
    if (!root) return;
    std::vector<GameObject*> order;
    collectTree(*root, order);
    // Goes backwards through the depth-first order, so children are removed before their parents.
    for (auto it = order.rbegin(); it != order.rend(); ++it) store_.remove((*it)->id_);
}

// Keeps only the root lists in step; parent_ and children_ are not changed here. parent_ must
// still hold the old parent at the call, as it tells whether the object was a root.
void World::reparent(GameObject& object, GameObject* newParent) {
    if (!object.parent_) {
        for (auto* list : {&sceneRoots_, &persistentRoots_}) {
            auto it = std::find(list->begin(), list->end(), ObjectRef(&object));
            if (it != list->end()) list->erase(it);
        }
    }
    if (!newParent) sceneRoots_.push_back(object.ref());
}

void World::startCoroutine(Component& owner, Coroutine routine) {
    // A routine that is already finished has nothing to resume and is not stored.
    if (routine.done()) return;
    // Waits are in game time: started at 2.0 with a wait of 0.5, it wakes at 2.5, and a time scale
    // of 0 holds it.
    double wake = time_.time() + routine.pendingWait();
    routines_.push_back({&owner, ObjectRef(&owner.gameObject()), std::move(routine), wake});
}

void World::runStarts() {
    // Components created by a start() are started in the same pass.
    std::vector<Component*> waiting;
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        for (Component* c : batch) {
            if (c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                // Set aside for the next call; put back in startQueue_ now, an inactive component
                // would keep this loop going forever.
                waiting.push_back(c);
                continue;
            }
            c->started_ = true;
            c->start();
        }
    }
    startQueue_ = std::move(waiting);
}

void World::runUpdates() {
    // Goes by index and rereads the size, because update() may add components and so move the
    // list's storage. Those newcomers are reached in this pass but skipped, as they have not
    // started yet.
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->update();
    }
}

void World::runCoroutines() {
    double now = time_.time();
    bool finished = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].object) {
            finished = true;
            continue;
        }
        // With a wake time of 1.0, a clock at 0.9999999 resumes the routine now instead of a frame
        // later.
        if (now + kWaitTolerance < routines_[i].wake) continue;
        routines_[i].coroutine.resume();  // may start others, which moves the vector
        // Taken only after resume(), since a reference from before could point into the old
        // storage. Routines started meanwhile are reached in this same pass, and one with a zero
        // wait is resumed at once.
        Routine& r = routines_[i];
        if (r.coroutine.done())
            finished = true;
        else
            r.wake = now + r.coroutine.pendingWait();
    }
    if (finished)
        std::erase_if(routines_, [](const Routine& r) { return !r.object || r.coroutine.done(); });
}

void World::runLateUpdates() {
    for (size_t i = 0; i < lateUpdateList_.size(); ++i) {
        Component* c = lateUpdateList_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->lateUpdate();
    }
}

void World::processDestroys() {
    if (!destroyQueue_.empty()) busyFrame_ = true;
    while (!destroyQueue_.empty()) {
        std::vector<ObjectRef> batch;
        // Destroys asked for by hooks during this batch go into the emptied queue and are handled
        // by the next round of the loop, still in this frame.
        batch.swap(destroyQueue_);
        // An object may be queued along with its parent; once the parent's tree is freed, its ref
        // gives nullptr and it is passed over.
        for (ObjectRef r : batch)
            if (GameObject* o = r.get()) freeTree(o, true);
    }
}

void World::freeTree(GameObject* object, bool callHooks) {
    std::vector<GameObject*> order;
    collectTree(*object, order);
    // The whole tree is marked before the first hook runs, and the hooks run while it is still
    // linked and stored.
    for (GameObject* o : order) o->destroyPending_ = true;
    if (callHooks)
        for (GameObject* o : order)
            for (auto& c : o->components_) c->refreshEnabledState();

    // Marked on the objects rather than gathered in a set: the lists below are walked once
    // each, and a room's tree is freed without building anything.
    for (GameObject* o : order) o->freeing_ = true;
    // Reads the owner through the component, so the purges below must come before store_.remove().
    auto gone = [](const Component* c) { return c->owner_->freeing_; };
    std::erase_if(startQueue_, gone);
    std::erase_if(updateList_, gone);
    std::erase_if(lateUpdateList_, gone);
    std::erase_if(routines_, [&](const Routine& r) { return gone(r.owner); });

    if (GameObject* parent = object->parent_) {
        auto& siblings = parent->children_;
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

void World::unloadScene() {
    busyFrame_ = true;
    dropSpares(nullptr);
    auto roots = sceneRoots_;
    for (ObjectRef r : roots)
        if (GameObject* o = r.get()) freeTree(o, true);
}

void World::sceneLoaded(const std::string& name, const std::vector<GameObject*>& roots) {
    // Set before commit(), so an awake() that asks for the active scene's name gets the new one.
    scenes_.active_ = name;
    commit(roots);
}

} // namespace eng
