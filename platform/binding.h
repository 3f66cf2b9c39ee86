#pragma once
// A method bound by name from a scene control (Button.onClick, PointerEvents.onDown/onUp):
//   {"target": {"ref": "id"}, "component": "Type", "method": "Name", "arg": value}
// `arg` is optional: a number, a text, a boolean or {"ref": id}. The component "GameObject" with
// the method "SetActive" (boolean) shows or hides the target object itself.
#include <string>
#include <utility>

#include "platform/object.h"

namespace rescue {

struct Binding {
    Binding() = default;
    Binding(Ref<GameObject> target, std::string component, std::string method, Arg arg = {})
        : target(std::move(target)),
          component(std::move(component)),
          method(std::move(method)),
          arg(std::move(arg)) {}

    Ref<GameObject> target;
    std::string component;
    std::string method;
    Arg arg;

    // Calls the method on the target's first live component of the named type. Throws
    // MissingReference when the target is gone and ArgumentError when the component or method is
    // missing or the argument does not fit; the caller's guard logs it.
    void invoke() const;

    // What the last call found, used again while the component lives on the target and the
    // names still match: a later call costs no lookup.
    mutable Ref<Component> found;
    mutable const MethodInfo* foundMethod = nullptr;
};

// The problem with calling `method` of `component` on `target` with `arg`, or "" when it fits.
// Loading a scene reports these, so `rescue check` names every broken binding.
std::string bindingProblem(const GameObject& target, const std::string& component,
                           const std::string& method, const Arg& arg);

template <>
struct ValueTraits<Binding> {
    static ValueType make() {
        return detail::basicValueType<Binding>(ValueType::Kind::Binding,
                                               [] { return std::string("binding"); });
    }
};

}  // namespace rescue
