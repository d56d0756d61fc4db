#pragma once
// Handles to scene objects. A handle names a slot and the generation of the object in it;
// once the object is destroyed (at the end of the frame its destroy was asked for) the slot's
// generation moves on and every handle to it tests empty. Nothing holds a raw pointer into a
// scene across frames.
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class GameObject;

class ObjectStore {
public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;
        bool operator==(const Id&) const = default;
    };

    ObjectStore();
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    Id add(std::unique_ptr<GameObject> object);
    GameObject* get(Id id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object.get() : nullptr;
    }
    // Frees the object; its handles test empty from now on.
    void remove(Id id);

private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* object);  // empty for nullptr

    GameObject* get() const { return store_ ? store_->get(id_) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    GameObject* operator->() const {
        GameObject* o = get();
        assert(o && "handle to a destroyed object");
        return o;
    }
    GameObject& operator*() const { return *operator->(); }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const GameObject* o) const { return get() == o; }

private:
    ObjectStore* store_ = nullptr;
    ObjectStore::Id id_;
};

// A handle to a component: valid exactly as long as the object that carries it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* component);  // defined in Component.h

    T* get() const { return object_ ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "handle to a component of a destroyed object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    GameObject* gameObject() const { return object_.get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    ObjectRef object_;
    T* ptr_ = nullptr;
};

} // namespace eng
