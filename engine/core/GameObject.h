#pragma once
// A scene object: a name, a tag, an active flag, a transform, a parent with ordered children,
// and components. Objects are created by the World (from data or in code) and destroyed by
// it at the end of the frame in which destroy was asked for.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class Component;
class Engine;
class World;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    // The Engine running its world (see World::engine).
    Engine& engine() const;
    ObjectRef ref() const { return ObjectRef(this); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // activeSelf is this object's own flag; activeInHierarchy also needs every ancestor active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // For engine modules that mirror objects elsewhere (the physics): while at least one
    // watch() is not yet undone by unwatch(), every change of this object's world transform
    // (its own, or a parent's) is reported to the World's MoveObserver.
    void watch() { ++watchers_; }
    void unwatch() { --watchers_; }

    // Destroy has been asked for; the object goes at the end of this frame.
    bool destroyPending() const { return destroyPending_; }

    // Transform. Local values are relative to the parent; position() is in the world.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }  // degrees about the depth axis
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;  // degrees, in the world
    void setRotation(float degrees);
    Vec2 lossyScale() const;  // the product of the scales up the parent chain
    // Local-to-world mapping of the x and y axes.
    Affine worldMatrix() const;

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    GameObject* root();
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at `index`, or nullptr when there is none.
    GameObject* child(int index) const;
    GameObject* findChild(std::string_view name) const;
    // Moves this object under `parent` (nullptr: make it a root), keeping its world position.
    void setParent(GameObject* parent);

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first component that is a T, or nullptr. Answers are remembered per type (a miss
    // too): a failed dynamic_cast walks the class tree comparing type names, and physics and
    // set-up code ask the same objects for the same types again and again.
    template <class T>
    T* getComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Found& f : found_)
            if (f.type == type) return static_cast<T*>(f.component);
        T* result = nullptr;
        for (auto& c : components_)
            if ((result = dynamic_cast<T*>(c.get()))) break;
        found_[nextFound_] = {type, static_cast<void*>(result)};
        nextFound_ = (nextFound_ + 1) % found_.size();
        return result;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out) const {
        if (T* t = getComponent<T>()) out.push_back(t);
        for (GameObject* c : children_) c->getComponentsInChildren(out);
    }
    // Creates a component of type T, calls its awake at once, and its start before the next
    // frame's updates.
    template <class T>
    T* addComponent();

private:
    friend class World;
    friend class SceneLoader;
    friend class ObjectStore;
    friend class ObjectRef;

    void transformChanged();
    void refreshActiveInHierarchy(bool parentActive);

    World* world_;
    ObjectStore* store_ = nullptr;
    ObjectStore::Id id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool freeing_ = false;  // its tree is being freed now (World::freeTree)
    bool persistent_ = false;
    int watchers_ = 0;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent's last answers, by the type asked for; cleared when a component is added.
    struct Found {
        const std::type_info* type = nullptr;
        void* component = nullptr;  // a T*, or nullptr for "none"
    };
    mutable std::array<Found, 4> found_{};
    mutable uint8_t nextFound_ = 0;
};

} // namespace eng
