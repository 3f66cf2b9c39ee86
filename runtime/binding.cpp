/*
 * Turns a target object, a component name, a method name and an optional argument into a method
 * call, and converts such bindings to and from JSON. Decoding stores the names first, then
 * requests the argument's and the target's references; assigning the target checks the whole
 * binding against the reflected types. Invoking looks the component and method up by name, then
 * keeps them in the binding for later calls while they still hold. GameObject.SetActive takes a
 * path of its own, with no component lookup.
 */
#include "platform/binding.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "runtime/codec.h"
#include "runtime/json_input.h"

namespace rescue {

namespace {

const Component* componentNamed(const GameObject& target, const std::string& type) {
    // Dead components can still be in the list, so they are skipped. Among several live ones of
    // the same type, the first in list order is taken.
    for (auto& c : target.components())
        if (c->life()->alive && c->typeName() == type) return c.get();
    return nullptr;
}

std::string argKind(const Arg& arg) {
    // The cases follow the order of the alternatives in Arg, so reordering that variant means
    // reordering these texts.
    switch (arg.index()) {
        case 0:
            return "none";
        case 1:
            return "a boolean";
        case 2:
            return "a number";
        case 3:
            return "a text";
        default:
            return "an object";
    }
}

bool isSetActive(const std::string& component) { return component == "GameObject"; }

std::string setActiveProblem(const std::string& method, const Arg& arg) {
    if (method != "SetActive")
        return "GameObject has no bound method '" + method + "' (only SetActive)";
    if (!std::holds_alternative<bool>(arg))
        return "GameObject.SetActive takes a boolean, given " + argKind(arg);
    return "";
}

}  // namespace

// Returns an empty text when the binding can be called, otherwise the first problem found. The
// checks go from the type to the object's component, the method and last the argument, as each
// needs the one before it.
std::string bindingProblem(const GameObject& target, const std::string& component,
                           const std::string& method, const Arg& arg) {
    if (isSetActive(component)) return setActiveProblem(method, arg);
    const TypeInfo* type = Registry::instance().find(component);
    if (!type) return "unknown component type '" + component + "'";
    if (!componentNamed(target, component))
        return "object '" + target.name() + "' has no component " + component;
    const MethodInfo* m = type->findMethod(method);
    if (!m) return component + " has no method '" + method + "'";
    const std::string full = component + "." + method;
    if (m->parameterTypes.size() > 1)
        return full + " takes " + std::to_string(m->parameterTypes.size()) +
               " arguments; a binding passes at most one";
    // A method without parameters ignores the argument, as a scene control does.
    if (m->parameterTypes.size() == 1 && !m->accepts(0, arg))
        return full + " takes one " + m->parameterTypes[0] + " argument, given " + argKind(arg);
    return "";
}

namespace {

// The first call, or one after a change: SetActive on the object itself (nullptr), or the
// component and method found afresh (the component may have been replaced since the last call).
// What is found holds while it lives on the target: components are only ever appended, so a live
// one found first stays the first of its type.
[[gnu::noinline]] Component* findTarget(const Binding& b, GameObject& o) {
    if (isSetActive(b.component)) {
        // Checked at each call, since the argument may have changed and std::get throws on
        // anything but a boolean.
        if (std::string problem = setActiveProblem(b.method, b.arg); !problem.empty())
            throw ArgumentError(problem);
        o.setActive(std::get<bool>(b.arg));
        // Null tells invoke that the call has already been made.
        return nullptr;
    }
    Component* c = const_cast<Component*>(componentNamed(o, b.component));
    if (!c) throw ArgumentError("object '" + o.name() + "' has no component " + b.component);
    const MethodInfo* m = c->type().findMethod(b.method.str());
    if (!m) throw ArgumentError(b.component + " has no method '" + b.method + "'");
    // These fields are a cache filled through a const Binding. They are stored only after both
    // lookups succeed, so a failed lookup leaves the earlier entries as they were.
    b.found = c;
    b.foundMethod = m;
    // The stamps record which names the lookup was made for; invoke compares them to notice a
    // changed name.
    b.foundComponentStamp = b.component.stamp();
    b.foundMethodStamp = b.method.stamp();
    b.foundTakesArg = !m->parameterTypes.empty();
    return c;
}

}  // namespace

void Binding::invoke() const {
    GameObject& o = target.get();
    // What the last call found, while it holds: the same names (no component type is named
    // GameObject, so SetActive is never kept) and the component alive on this target.
    Component* c = found.tryGet();
    // Comparing stamps spares a comparison of both names at each call. The owner check catches a
    // binding whose target now points to another object while the old component is still alive.
    if (!c || &c->gameObject() != &o || foundComponentStamp != component.stamp() ||
        foundMethodStamp != method.stamp()) {
        c = findTarget(*this, o);
        if (!c) return;
    }
    // A method without parameters gets an empty span even when the binding carries an argument.
    foundMethod->invoke(*foundMethod, *c, std::span<const Arg>(&arg, foundTakesArg ? 1 : 0));
}

std::uint64_t BindingName::newStamp() {
    static std::atomic<std::uint64_t> last{0};
    // The first stamp is 1, as fetch_add returns the value before the addition. Relaxed order is
    // enough because the stamps only need to differ; no other data is published through the
    // counter.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::string assignBindingArg(Binding& b, GameObject& o) {
    b.arg = Ref<GameObject>(&o);
    // Any object will do at this point. Whether the method accepts one is checked when the target
    // is assigned.
    return "";
}

std::string assignBindingTarget(Binding& b, GameObject& o) {
    // The target is set before the check, so it stays set even when a problem is returned.
    b.target = &o;
    return bindingProblem(o, b.component, b.method, b.arg);
}

namespace {

// This and the helpers below come in pairs, one for each JSON representation, so that
// decodeBindingOf is written once. A pointer and an optional can both be tested and dereferenced
// in the same way.
const Json* member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
std::optional<JsonView> member(const JsonView& j, const char* key) {
    const JsonView m = j.find(key);
    if (!m.exists()) return std::nullopt;
    return m;
}
std::string text(const Json& j) { return j.get<std::string>(); }
std::string text(const JsonView& j) { return std::string(j.text()); }
bool boolean(const Json& j) { return j.get<bool>(); }
bool boolean(const JsonView& j) { return j.boolean(); }
double number(const Json& j) { return j.get<double>(); }
double number(const JsonView& j) { return j.number(); }
template <class F>
void eachKey(const Json& j, F&& f) {
    for (auto it = j.begin(); it != j.end(); ++it) f(std::string_view(it.key()));
}
template <class F>
void eachKey(const JsonView& j, F&& f) {
    for (const JsonView::Member m : j.members()) f(m.key);
}

// The argument's and the target's references: closures for nlohmann's values, plain targets
// for flat documents.
void argReference(const Json& a, Binding* b, DecodeContext& cx) {
    cx.reference(a, [b](GameObject& o) { return assignBindingArg(*b, o); });
}
void argReference(const JsonView& a, Binding* b, DecodeContext& cx) {
    cx.flatReference(flatRequest(a), {RefTarget::Kind::BindingArg, nullptr, b});
}
void targetReference(const Json& t, Binding* b, DecodeContext& cx) {
    cx.reference(t, [b](GameObject& o) { return assignBindingTarget(*b, o); });
}
void targetReference(const JsonView& t, Binding* b, DecodeContext& cx) {
    cx.flatReference(flatRequest(t), {RefTarget::Kind::BindingTarget, nullptr, b});
}

template <class J>
void decodeBindingOf(const J& j, Binding& out, DecodeContext& cx) {
    if (!j.is_object())
        return cx.error(
            "expected a binding {\"target\", \"component\", \"method\", \"arg\"}, got " +
            jsonKind(j));
    // Starts from an empty binding, so a field absent from the JSON does not keep a value from
    // before.
    out = Binding{};
    // An unknown key is reported but does not end the decoding, so one pass can report several
    // mistakes.
    eachKey(j, [&](std::string_view key) {
        if (key == "target" || key == "component" || key == "method" || key == "arg") return;
        cx.push(std::string(key));
        cx.error("unknown field");
        cx.pop();
    });
    for (const char* key : {"component", "method"}) {
        cx.push(key);
        const auto v = member(j, key);
        if (!v)
            cx.error("missing");
        else if (!v->is_string())
            cx.error("expected a text, got " + jsonKind(*v));
        cx.pop();
    }
    // A name that is missing or not a text has been reported above and stays empty here.
    if (const auto c = member(j, "component"); c && c->is_string()) out.component = text(*c);
    if (const auto m = member(j, "method"); m && m->is_string()) out.method = text(*m);

    // The reference requests hold this address, so the binding must not move or be destroyed
    // before they are resolved.
    Binding* b = &out;
    if (const auto arg = member(j, "arg")) {
        const auto& a = *arg;
        cx.push("arg");
        // Null means no argument, the same as leaving the key out: the reset above has already
        // emptied it.
        if (a.is_null()) {
        } else if (a.is_boolean()) {
            out.arg = boolean(a);
        } else if (a.is_number()) {
            out.arg = number(a);
        } else if (a.is_string()) {
            out.arg = text(a);
        } else if (a.is_object() && member(a, "ref")) {
            // Stands for an object while the reference is pending, so the method check below sees
            // an object argument even when the id turns out to be unknown.
            out.arg = Ref<GameObject>();
            argReference(a, b, cx);
        } else {
            cx.error("expected a number, text, boolean or {\"ref\": id}, got " + jsonKind(a));
        }
        cx.pop();
    }

    const auto target = member(j, "target");
    // Without a target no reference is requested, so the check of component and method does not
    // run for this binding.
    if (!target || target->is_null()) {
        cx.push("target");
        cx.error("missing");
        cx.pop();
        return;
    }
    const auto& t = *target;
    // A plain text is accepted as a reference here, whereas for "arg" it is a text value and an
    // object needs the {"ref": id} form.
    if (!t.is_string() && !(t.is_object() && member(t, "ref"))) {
        cx.push("target");
        cx.error("expected a reference {\"ref\": id}, got " + jsonKind(t));
        cx.pop();
        return;
    }
    // Resolved after the argument's reference, so the check sees the argument's object.
    targetReference(t, b, cx);
}

}  // namespace

void decodeBinding(const Json& j, Binding& out, DecodeContext& cx) { decodeBindingOf(j, out, cx); }

void decodeBinding(const JsonView& j, Binding& out, DecodeContext& cx) {
    decodeBindingOf(j, out, cx);
}

Json encodeBinding(const Binding& b, const EncodeContext& cx) {
    Json j = Json::object();
    j["target"] = b.target ? cx.reference(b.target.tryGet(), nullptr) : Json(nullptr);
    j["component"] = b.component.str();
    j["method"] = b.method.str();
    // An empty argument writes no "arg" key at all, while an object reference that is not set
    // writes null. Decoding treats both as no argument.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Ref<GameObject>>)
                j["arg"] = v ? cx.reference(v.tryGet(), nullptr) : Json(nullptr);
            else if constexpr (!std::is_same_v<V, std::monostate>)
                j["arg"] = v;
        },
        b.arg);
    return j;
}

}  // namespace rescue
