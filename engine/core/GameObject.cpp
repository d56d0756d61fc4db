/*
 * Stores objects in generation-checked slots and keeps the tree's transforms, active flags and
 * parent links. Adding an object writes its store and id into it, and a handle copies that pair.
 * World transforms are not cached: each query works them out up the parent chain, so a setter
 * stores local values and then walks down the children to report the move. The active state is
 * cached in each object instead, and pushed down the tree when it changes.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace eng {

// Defined here because destroying a slot needs the complete GameObject type, which Handle.h only
// declares.
ObjectStore::ObjectStore() = default;
ObjectStore::~ObjectStore() = default;

ObjectStore::Id ObjectStore::add(std::unique_ptr<GameObject> object) {
    uint32_t index;
    if (!free_.empty()) {
        // A reused slot keeps the generation that remove() advanced: after slot 3 held {3, 1}, its
        // next object gets {3, 2}, and old handles fail the comparison in get().
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    object->store_ = this;
    object->id_ = {index, s.generation};
    s.object = std::move(object);
    return {index, s.generation};
}

void ObjectStore::remove(Id id) {
    if (!get(id)) return;
    Slot& s = slots_[id.index];
    // Move the object out first: its destructor may look things up through handles, which
    // must already test empty.
    std::unique_ptr<GameObject> dying = std::move(s.object);
    ++s.generation;
    free_.push_back(id.index);
    dying.reset();
}

ObjectRef::ObjectRef(const GameObject* object) {
    // An object not yet added to a store gives an empty handle, and that handle stays empty even
    // if the object is added later.
    if (object && object->store_) {
        store_ = object->store_;
        id_ = object->id_;
    }
}

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Engine& GameObject::engine() const { return world_->engine(); }

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Stopping here is sound because descendants depend on this object only through this flag.
    // Activating a child of an inactive parent ends here too.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) c->refreshEnabledState();
    for (GameObject* child : children_) child->refreshActiveInHierarchy(now);
}

void GameObject::setLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    transformChanged();
}

void GameObject::setLocalRotation(float degrees) {
    if (degrees == localRotation_) return;
    localRotation_ = degrees;
    transformChanged();
}

void GameObject::setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    transformChanged();
}

Affine GameObject::worldMatrix() const {
    Affine local = Affine::trs(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
    return parent_ ? parent_->worldMatrix() * local : local;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    // The parent's matrix already includes its own ancestors, so one apply covers the whole chain.
    Vec2 p = parent_->worldMatrix().apply(localPosition_.xy());
    // Depth is not scaled or rotated by parents: it only orders and places the camera.
    return {p.x, p.y, parent_->position().z + localPosition_.z};
}

void GameObject::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    Vec2 local = parent_->worldMatrix().inverse().apply(p.xy());
    setLocalPosition({local.x, local.y, p.z - parent_->position().z});
}

float GameObject::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void GameObject::setRotation(float degrees) {
    setLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

Vec2 GameObject::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (const GameObject* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
    }
    return s;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index];
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (GameObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values must be read before parent_ changes, since they are computed through it.
    Vec3 world = position();
    float worldRotation = rotation();
    Vec2 worldScale = lossyScale();
    world_->reparent(*this, parent);
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
    // A world scale of 6 under a parent scale of 2 becomes a local 3. A zero parent scale cannot
    // be divided by, so the world value is kept as it is.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   localScale_.z};
    localRotation_ = parent_ ? worldRotation - parent_->rotation() : worldRotation;
    localPosition_ = {};
    setPosition(world);
    // Scale and rotation were written directly, and setPosition reports nothing when the local
    // position comes out as zero, so the move is reported here regardless.
    transformChanged();
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::transformChanged() {
    if (watchers_ > 0 && store_) world_->objectMoved(*this);
    // Children are visited even when this object is unwatched, because one of them may be watched.
    for (GameObject* c : children_) c->transformChanged();
}

} // namespace eng
