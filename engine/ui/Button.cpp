/*
 * Runs a list of bound method calls when a clickable button is clicked. Bindings come from code
 * through addCall(), or from JSON through the reader, which resolves the object, component and
 * method while loading, so a wrong name fails there and not at the click. Both store a Ref to the
 * target beside a function that takes it.
 */
#include "engine/ui/Button.h"

#include <typeinfo>

#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace eng {

void Button::describe(Fields& f) {
    f("interactable", interactable_);
    f("cancel", cancel_);
    f("onClick", calls_);
}

void Button::click() {
    if (!clickable()) return;
    // By index: a called method may bind more calls, which then wait for the next click.
    size_t count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
        Call& call = calls_[i];
        // A target whose Ref yields null is skipped, and the calls after it still run.
        if (Component* target = call.component.get()) call.invoke(*target);
    }
}

void Button::addCall(Component& target, std::function<void(Component&)> invoke, std::string label) {
    calls_.push_back({target.gameObject().name(), std::move(label), Ref<Component>(&target), std::move(invoke)});
}

Image* Button::image() const { return gameObject().getComponent<Image>(); }

void FieldReader<Button::Call>::read(const nlohmann::json& j, Button::Call& v, LoadContext& context) {
    if (!j.is_object()) throw DataError(R"(expected {"target": "Object/Path", "method": "Type.Method"})");
    for (auto& [key, value] : j.items())
        if (key != "target" && key != "method") throw DataError("unknown key \"" + key + "\" (expected target, method)");
    auto target = j.find("target");
    auto method = j.find("method");
    if (target == j.end() || !target->is_string()) throw DataError("\"target\" must be an object path");
    if (method == j.end() || !method->is_string()) throw DataError("\"method\" must be \"ComponentType.MethodName\"");

    Button::Call call;
    call.target = target->get<std::string>();
    call.method = method->get<std::string>();

    GameObject* object = nullptr;
    try {
        object = context.object(call.target);
    } catch (const DataError& e) {
        throw DataError("target \"" + call.target + "\": " + e.what());
    }
    if (!object) throw DataError("target \"" + call.target + "\" names no object");

    // "Door.Open" splits at index 4 into "Door" and "Open"; ".Open" and "Door." are refused for an
    // empty half. Only the first dot splits, so a later one stays in the method name.
    size_t dot = call.method.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.method.size())
        throw DataError("method \"" + call.method + "\" must be \"ComponentType.MethodName\"");
    std::string typeName = call.method.substr(0, dot);
    std::string methodName = call.method.substr(dot + 1);

    TypeRegistry& types = object->world().module<TypeRegistry>();
    if (!types.find(typeName)) throw DataError("method \"" + call.method + "\": unknown component type \"" + typeName + "\"");
    Component* component = nullptr;
    for (auto& c : object->components()) {
        const Component& candidate = *c;
        // typeid gives the object's dynamic type, so a derived component matches under its own
        // registered name. The first match in component order wins.
        if (types.nameOf(typeid(candidate)) == typeName) {
            component = c.get();
            break;
        }
    }
    if (!component)
        throw DataError("method \"" + call.method + "\": object \"" + call.target + "\" has no " + typeName);

    // describe() doubles as the method table: run with a Fields built from a name, it leaves the
    // matching callable in found().
    Fields lookup(methodName);
    component->describe(lookup);
    if (!lookup.found()) throw DataError("method \"" + call.method + "\": " + typeName + " has no method \"" + methodName + "\"");

    call.component = Ref<Component>(component);
    call.invoke = lookup.found();
    // Assigned last, so an error above leaves the caller's value untouched.
    v = std::move(call);
}

} // namespace eng
