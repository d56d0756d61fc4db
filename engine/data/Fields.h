#pragma once
// Binding between data files and components. A component names its designer-facing fields
// and its button methods once, in describe():
//
//   void S_Coin::describe(Fields& f) { f("Particles", Particles); }
//   void S_UI_Menu::describe(Fields& f) { f("UI_ref", UI_ref); f.method("PlayClicked", &S_UI_Menu::PlayClicked); }
//
// The loader runs describe() with the component's entry from a scene or template file: each
// named field present in the entry is read with its type's reader (FieldReader<T>, below).
// Unknown field names, values of the wrong type and references to nothing are errors that
// name the file, the object and the field.
//
// A template is read from its file once. While its fields are read, the values that the file
// set are recorded (FieldRecording), by the order of the describe() calls that took them. Each
// later instance is made of new components, built by their constructors as a file would build
// them, on which describe() runs in replay mode: the recorded values are set again, with no
// file, name lookup or reader, and every field that refers to an object or component of the
// template (FieldRemap<T>, below) is pointed at the instance's own. Every field type needs a
// FieldRemap beside its FieldReader; one that holds no reference into the file declares it
// with NoRemap. describe() must make the same calls, in the same order, every time it runs.
#include <algorithm>
#include <cassert>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

struct AudioClip;
class AudioMixer;
class GameObject;
class Resources;
struct Sprite;
struct Template;

// A fault in a data file. The message says what is wrong with the value; the loader adds
// the file, the object and the field.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A JSON number that a float holds: finite and within a float's range. Larger doubles
// ("1e39") would convert to infinity (undefined behaviour, and an infinite position or scale
// aborts Box2D), so readers refuse them like any other wrong value.
bool fitsFloat(const nlohmann::json& j);

// What a reader may need while a file is being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object at `path` ("Root/Child/Grandchild") among the objects of the file being
    // loaded. Throws DataError when there is none or more than one.
    virtual GameObject* object(const std::string& path) = 0;
    virtual Resources& resources() = 0;
    // The template called `name`, checked to build; throws DataError when it is missing or
    // broken.
    virtual const Template* templateNamed(const std::string& name) = 0;
};

template <class T, class Enable = void>
struct FieldReader;  // specialised per field type below and in Fields.cpp

// Where the objects and components of a template's first build have their counterparts in an
// instance of it.
class CopyMap {
public:
    virtual ~CopyMap() = default;
    // The copy of `original`; `original` itself when it is not part of the template.
    virtual GameObject* object(const GameObject* original) const = 0;
    virtual Component* component(const Component* original) const = 0;
};

// Points a field's value, as recorded from a template's first build, at the instance's own
// objects.
// Deliberately left undefined for types not named here: a new field type fails to compile
// until it says whether it refers into the file.
template <class T, class Enable = void>
struct FieldRemap;

// For values that name nothing in the file (numbers, text, resources).
struct NoRemap {
    template <class T>
    static void remap(T&, const CopyMap&) {}
};

// The values a file set on one component, each under the index of the describe() call that
// took it; values set later (a placing file's overrides) replace earlier ones.
class FieldRecording {
public:
    struct Value {
        virtual ~Value() = default;
        const std::type_info* type = nullptr;  // of the field it was read for
        // `field` is a field of that type.
        virtual void assignTo(void* field) const = 0;
    };
    template <class T>
    struct Typed : Value {
        explicit Typed(const T& v) : value(v) { type = &typeid(T); }
        void assignTo(void* field) const override { *static_cast<T*>(field) = value; }
        T value;
    };

    template <class T>
    void set(int call, const T& value) {
        auto it = std::lower_bound(values_.begin(), values_.end(), call,
                                   [](const auto& entry, int c) { return entry.first < c; });
        auto made = std::make_shared<const Typed<T>>(value);
        if (it != values_.end() && it->first == call)
            it->second = std::move(made);
        else
            values_.insert(it, {call, std::move(made)});
    }
    // In call order.
    const std::vector<std::pair<int, std::shared_ptr<const Value>>>& values() const { return values_; }

private:
    std::vector<std::pair<int, std::shared_ptr<const Value>>> values_;
};

class Fields {
public:
    enum class Mode { Read, Method, Replay };

    // Read mode: sets fields from `entry`, and records what it set in `recording` if given.
    Fields(const nlohmann::json& entry, LoadContext& context, FieldRecording* recording = nullptr)
        : mode_(Mode::Read), entry_(&entry), context_(&context), recording_(recording) {}
    // Method mode: finds the method called `name`.
    explicit Fields(std::string name) : mode_(Mode::Method), methodName_(std::move(name)) {}
    // Replay mode: sets the recorded values on a new component of a template's instance, and
    // points its references at the instance's objects. `again`, when given, records the
    // values as set, for a prototype that holds this instance.
    Fields(const FieldRecording& recording, const CopyMap& copies, FieldRecording* again = nullptr)
        : mode_(Mode::Replay), recording_(again), replay_(&recording), copies_(&copies) {}

    template <class T>
    Fields& operator()(const char* name, T& value) {
        const int call = calls_++;
        if (mode_ == Mode::Replay) {
            bool set = replayed(call, value);
            FieldRemap<T>::remap(value, *copies_);
            if (set && recording_) recording_->set(call, value);
            return *this;
        }
        if (mode_ != Mode::Read) return *this;
        auto it = entry_->find(name);
        if (it == entry_->end()) return *this;
        used_.insert(name);
        try {
            FieldReader<T>::read(*it, value, *context_);
        } catch (const DataError& e) {
            throw DataError(std::string("field \"") + name + "\": " + e.what());
        }
        if (recording_) recording_->set(call, value);
        return *this;
    }

    // A field whose value is one of a few names.
    template <class E>
    Fields& choice(const char* name, E& value, std::initializer_list<std::pair<const char*, E>> options) {
        const int call = calls_++;
        if (mode_ == Mode::Replay && replayed(call, value) && recording_) recording_->set(call, value);
        if (mode_ != Mode::Read) return *this;
        auto it = entry_->find(name);
        if (it == entry_->end()) return *this;
        used_.insert(name);
        std::string names;
        if (it->is_string())
            for (auto& [n, v] : options)
                if (*it == n) {
                    value = v;
                    if (recording_) recording_->set(call, value);
                    return *this;
                }
        for (auto& [n, v] : options) names += std::string(names.empty() ? "" : ", ") + n;
        throw DataError(std::string("field \"") + name + "\": expected one of " + names);
    }

    // Read mode: when the entry set `name`, a value for which `ok` is false is refused with
    // "field "name": must be <rule>". For values that parse but make no physical sense.
    Fields& require(const char* name, bool ok, const char* rule) {
        if (mode_ == Mode::Read && !ok && used_.count(name))
            throw DataError(std::string("field \"") + name + "\": must be " + rule);
        return *this;
    }

    template <class C>
    Fields& method(const char* name, void (C::*fn)()) {
        if (mode_ == Mode::Method && methodName_ == name && !found_) {
            found_ = [fn](Component& c) { (static_cast<C&>(c).*fn)(); };
        }
        return *this;
    }

    // Read mode: the keys of the entry that no field took.
    std::vector<std::string> unusedKeys(std::initializer_list<const char*> reserved) const;
    // Method mode: the method found, or an empty function.
    const std::function<void(Component&)>& found() const { return found_; }

private:
    // Replay mode: sets the recorded value of this call, if the file set one.
    template <class T>
    bool replayed(int call, T& value) {
        const auto& values = replay_->values();
        if (next_ >= values.size() || values[next_].first != call) return false;
        const FieldRecording::Value& v = *values[next_++].second;
        assert(*v.type == typeid(T) && "describe() made other calls than when the file was read");
        v.assignTo(&value);
        return true;
    }

    Mode mode_;
    const nlohmann::json* entry_ = nullptr;
    LoadContext* context_ = nullptr;
    FieldRecording* recording_ = nullptr;  // Read and Replay modes
    const FieldRecording* replay_ = nullptr;
    const CopyMap* copies_ = nullptr;
    int calls_ = 0;
    size_t next_ = 0;
    std::set<std::string> used_;
    std::string methodName_;
    std::function<void(Component&)> found_;
};

// Readers for the plain types.
template <>
struct FieldReader<bool> {
    static void read(const nlohmann::json& j, bool& v, LoadContext&);
};
template <>
struct FieldReader<int> {
    static void read(const nlohmann::json& j, int& v, LoadContext&);
};
template <>
struct FieldReader<float> {
    static void read(const nlohmann::json& j, float& v, LoadContext&);
};
template <>
struct FieldReader<std::string> {
    static void read(const nlohmann::json& j, std::string& v, LoadContext&);
};
template <>
struct FieldReader<Vec2> {
    static void read(const nlohmann::json& j, Vec2& v, LoadContext&);
};
template <>
struct FieldReader<Vec3> {
    static void read(const nlohmann::json& j, Vec3& v, LoadContext&);
};
template <>
struct FieldReader<Color> {
    static void read(const nlohmann::json& j, Color& v, LoadContext&);
};
// Resources, by path or name; null means none.
template <>
struct FieldReader<const Sprite*> {
    static void read(const nlohmann::json& j, const Sprite*& v, LoadContext&);
};
template <>
struct FieldReader<const AudioClip*> {
    static void read(const nlohmann::json& j, const AudioClip*& v, LoadContext&);
};
template <>
struct FieldReader<const Template*> {
    static void read(const nlohmann::json& j, const Template*& v, LoadContext&);
};
template <>
struct FieldReader<AudioMixer*> {
    static void read(const nlohmann::json& j, AudioMixer*& v, LoadContext&);
};
// Objects of the same file, by path; null means none.
template <>
struct FieldReader<ObjectRef> {
    static void read(const nlohmann::json& j, ObjectRef& v, LoadContext&);
};

GameObject* readObjectPath(const nlohmann::json& j, LoadContext& context);
std::string componentTypeName(const std::type_info& type);

// A component on an object of the same file: the value names the object; the object must
// carry a component of type T.
template <class T>
struct FieldReader<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(const nlohmann::json& j, Ref<T>& v, LoadContext& context) {
        GameObject* o = readObjectPath(j, context);
        if (!o) {
            v = nullptr;
            return;
        }
        T* c = o->getComponent<T>();
        if (!c)
            throw DataError("object \"" + o->name() + "\" has no " + componentTypeName(typeid(T)));
        v = Ref<T>(c);
    }
};

template <class T>
struct FieldRemap<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void remap(Ref<T>& v, const CopyMap& copies) {
        if (T* original = v.get()) v = Ref<T>(static_cast<T*>(copies.component(original)));
    }
};

template <class T>
struct FieldReader<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& v, LoadContext& context) {
        if (!j.is_array()) throw DataError("expected a list");
        std::vector<T> out;
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            try {
                FieldReader<T>::read(j[i], item, context);
            } catch (const DataError& e) {
                throw DataError("item " + std::to_string(i) + ": " + e.what());
            }
            out.push_back(std::move(item));
        }
        v = std::move(out);
    }
};

template <class T>
struct FieldRemap<std::vector<T>> {
    static void remap(std::vector<T>& v, const CopyMap& copies) {
        for (T& item : v) FieldRemap<T>::remap(item, copies);
    }
};

template <class T>
struct FieldRemap<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> : NoRemap {};
template <>
struct FieldRemap<std::string> : NoRemap {};
template <>
struct FieldRemap<Vec2> : NoRemap {};
template <>
struct FieldRemap<Vec3> : NoRemap {};
template <>
struct FieldRemap<Color> : NoRemap {};
template <>
struct FieldRemap<const Sprite*> : NoRemap {};
template <>
struct FieldRemap<const AudioClip*> : NoRemap {};
template <>
struct FieldRemap<const Template*> : NoRemap {};
template <>
struct FieldRemap<AudioMixer*> : NoRemap {};
template <>
struct FieldRemap<ObjectRef> {
    static void remap(ObjectRef& v, const CopyMap& copies) {
        if (GameObject* original = v.get()) v = ObjectRef(copies.object(original));
    }
};

} // namespace eng
