#pragma once
// A method bound by name from a scene control (Button.onClick, PointerEvents.onDown/onUp):
//   {"target": {"ref": "id"}, "component": "Type", "method": "Name", "arg": value}
// `arg` is optional: a number, a text, a boolean or {"ref": id}. The component "GameObject" with
// the method "SetActive" (boolean) shows or hides the target object itself.
#include <string>

#include "platform/object.h"

namespace rescue {

struct Binding {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    Arg arg;

    // Calls the method on the target's first live component of the named type. Throws
    // MissingReference when the target is gone and ArgumentError when the component or method is
    // missing or the argument does not fit; the caller's guard logs it.
    void invoke() const;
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
