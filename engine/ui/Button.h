#pragma once
// A pressable UI object. Its onClick list names methods of components in the same file; each
// is resolved once, when the file is loaded, and held by handle, so a click after the target's
// object is destroyed skips that call. Pointer presses (UiSystem.h) and scripted clicks both
// end in click().
//
// Which button a press is on: the last drawn object under the point that has a visible Image
// (alpha above 0) or a Button takes it, and the nearest Button at or above that object gets it.
// So a panel drawn over a button shields it, an icon inside a button presses the button, a
// faded-out overlay does not block, and labels never take a press. A release clicks only if
// it lands on the button its press went to.
//
// Data:
//   "interactable" (bool, default true) a button that cannot act now is drawn in grey, its
//                  pictures too (UiSystem), and a press on it does nothing
//   "cancel"       (bool, default false) the back key presses it (see UiSystem::pressBack)
//   "onClick"      a list of {"target": "Path/To/Object", "method": "ComponentType.MethodName"};
//                  the target is an object path in the same file, the component type a
//                  registered name, the method one its describe() names with f.method(...).
//                  Any of the three that names nothing is a DataError.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Fields.h"

namespace eng {

class Image;

class Button : public Component {
public:
    struct Call {
        std::string target;  // as written in the data, for messages
        std::string method;  // "ComponentType.MethodName"
        Ref<Component> component;
        std::function<void(Component&)> invoke;
    };

    bool interactable() const { return interactable_; }
    bool cancel() const { return cancel_; }
    void setInteractable(bool on) { interactable_ = on; }

    // Interactable, enabled and on an active object.
    bool clickable() const { return interactable_ && isActiveAndEnabled(); }
    // When clickable, runs every bound call in order, now; a call whose target is gone is
    // skipped. Otherwise does nothing.
    void click();

    // Binds a call in code; it runs after those from the data file.
    void addCall(Component& target, std::function<void(Component&)> invoke, std::string label = {});
    const std::vector<Call>& calls() const { return calls_; }

    // A pointer went down on this button and has not come up yet (UiSystem sets it).
    bool pressed() const { return pressed_; }
    // The Image on the same object, if any: the one tinted while pressed.
    Image* image() const;

    void describe(Fields& f) override;

protected:
    // Deactivating a pressed button drops the press, so a release after it clicks nothing.
    void onDisable() override { pressed_ = false; }

private:
    friend class UiSystem;

    bool interactable_ = true;
    bool cancel_ = false;
    bool pressed_ = false;
    std::vector<Call> calls_;
};

template <>
struct FieldReader<Button::Call> {
    static void read(const nlohmann::json& j, Button::Call& v, LoadContext& context);
};
template <>
struct FieldRemap<Button::Call> {
    static void remap(Button::Call& v, const CopyMap& copies) { FieldRemap<Ref<Component>>::remap(v.component, copies); }
};

} // namespace eng
