#include "platform/binding.h"

#include <span>

#include "runtime/codec.h"

namespace rescue {

namespace {

const Component* componentNamed(const GameObject& target, const std::string& type) {
    for (auto& c : target.components())
        if (c->life()->alive && c->typeName() == type) return c.get();
    return nullptr;
}

std::string argKind(const Arg& arg) {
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

void Binding::invoke() const {
    GameObject& o = target.get();
    if (isSetActive(component)) {
        if (std::string problem = setActiveProblem(method, arg); !problem.empty())
            throw ArgumentError(problem);
        o.setActive(std::get<bool>(arg));
        return;
    }
    // Looked up afresh on every call: the component may have been replaced since the load.
    Component* c = const_cast<Component*>(componentNamed(o, component));
    if (!c) throw ArgumentError("object '" + o.name() + "' has no component " + component);
    const MethodInfo* m = c->type().findMethod(method);
    if (!m) throw ArgumentError(component + " has no method '" + method + "'");
    if (m->parameterTypes.empty())
        invokeMethod(*c, method);
    else
        invokeMethod(*c, method, std::span<const Arg>(&arg, 1));
}

void decodeBinding(const Json& j, Binding& out, DecodeContext& cx) {
    if (!j.is_object())
        return cx.error(
            "expected a binding {\"target\", \"component\", \"method\", \"arg\"}, got " +
            jsonKind(j));
    out = Binding{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "target" || it.key() == "component" || it.key() == "method" ||
            it.key() == "arg")
            continue;
        cx.push(it.key());
        cx.error("unknown field");
        cx.pop();
    }
    for (const char* key : {"component", "method"}) {
        cx.push(key);
        if (!j.contains(key))
            cx.error("missing");
        else if (!j[key].is_string())
            cx.error("expected a text, got " + jsonKind(j[key]));
        cx.pop();
    }
    if (j.contains("component") && j["component"].is_string())
        out.component = j["component"].get<std::string>();
    if (j.contains("method") && j["method"].is_string())
        out.method = j["method"].get<std::string>();

    Binding* b = &out;
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        cx.push("arg");
        if (a.is_null()) {
        } else if (a.is_boolean()) {
            out.arg = a.get<bool>();
        } else if (a.is_number()) {
            out.arg = a.get<double>();
        } else if (a.is_string()) {
            out.arg = a.get<std::string>();
        } else if (a.is_object() && a.contains("ref")) {
            // Stands for an object while the reference is pending, so the method check below sees
            // an object argument even when the id turns out to be unknown.
            out.arg = Ref<GameObject>();
            cx.reference(a, [b](GameObject& o) {
                b->arg = Ref<GameObject>(&o);
                return std::string();
            });
        } else {
            cx.error("expected a number, text, boolean or {\"ref\": id}, got " + jsonKind(a));
        }
        cx.pop();
    }

    if (!j.contains("target") || j["target"].is_null()) {
        cx.push("target");
        cx.error("missing");
        cx.pop();
        return;
    }
    const Json& t = j["target"];
    if (!t.is_string() && !(t.is_object() && t.contains("ref"))) {
        cx.push("target");
        cx.error("expected a reference {\"ref\": id}, got " + jsonKind(t));
        cx.pop();
        return;
    }
    // Resolved after the argument's reference, so the check sees the argument's object.
    cx.reference(t, [b](GameObject& o) {
        b->target = &o;
        return bindingProblem(o, b->component, b->method, b->arg);
    });
}

Json encodeBinding(const Binding& b, const EncodeContext& cx) {
    Json j = Json::object();
    j["target"] = b.target ? cx.reference(b.target.tryGet(), nullptr) : Json(nullptr);
    j["component"] = b.component;
    j["method"] = b.method;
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
