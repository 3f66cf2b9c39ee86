// Calls by path: static operations and component methods, with JSON arguments.
#include "runtime/scenario/path_detail.h"
#include "runtime/world.h"

namespace rescue {

using namespace pathdetail;

// Splits a call text into what to run and what to run it on. "/Level/Door[2]/Hinge[1].Open" gives
// object text "/Level/Door[2]", type Hinge, index 1 and method Open. Type and method names are
// checked against the registry here, but the object itself is only looked up in invokeCall.
std::optional<CallTarget> parseCall(std::string_view text, std::string* error) {
    CallTarget call;
    call.text = std::string(text);
    auto bad = [&](std::string message) -> std::optional<CallTarget> {
        fail(error, "bad call '" + call.text + "': " + message);
        return std::nullopt;
    };
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == text.size()) return bad("expected PATH.Method");
    // Without a leading '#' or '/', the whole text, dots included, is the registered name of a
    // static operation.
    if (text.front() != '#' && text.front() != '/') {
        if (!Registry::instance().findStatic(text))
            return bad("no registered operation '" + call.text + "'");
        call.staticName = call.text;
        return call;
    }
    call.method = std::string(text.substr(dot + 1));
    std::string problem;
    auto selector = parseObject(text.substr(0, dot), &problem);
    if (!selector) return bad(problem);
    // After '/' the first name is the root object, so a type needs a second name: "/Door.Open" is
    // refused. After "#id" one name is enough.
    const std::size_t objectNames = selector->id.empty() ? 1 : 0;
    if (selector->names.size() <= objectNames) return bad("expected OBJECT/Type.Method");
    call.type = selector->names.back().name;
    call.typeIndex = selector->names.back().index;
    // The type segment has to leave both the name list and the text, so that the selector
    // describes the object alone. Names cannot contain '/', so the last one is where the type
    // segment starts.
    selector->names.pop_back();
    selector->text.resize(selector->text.rfind('/'));
    call.object = std::move(*selector);
    if (call.type == kGameObjectType) {
        if (call.method != "SetActive") return bad("GameObject has only the method SetActive");
        return call;
    }
    const TypeInfo* type = Registry::instance().find(call.type);
    if (!type) return bad("unknown component type '" + call.type + "'");
    if (!type->findMethod(call.method))
        return bad(call.type + " has no method '" + call.method + "'");
    return call;
}

namespace {

bool isReferenceParameter(const std::string& typeName) { return typeName.ends_with("reference"); }

// Converts one JSON argument, with the parameter type deciding only how a plain string is read: as
// an object reference or as text. An object holding "ref" is resolved as a reference whatever the
// parameter type. Numbers become double, integers included.
bool toArg(World& world, const Json& j, const std::string& parameterType, Arg& out,
           std::string& error) {
    if (j.is_null())
        out = std::monostate{};
    else if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number())
        out = j.get<double>();
    else if ((j.is_string() && isReferenceParameter(parameterType)) ||
             (j.is_object() && j.contains("ref"))) {
        GameObject* o = resolveReference(world, j, error);
        if (!o) return false;
        out = Ref<GameObject>(o);
    } else if (j.is_string())
        out = j.get<std::string>();
    else
        return error = "an argument is a number, text, boolean, null or object, got " +
                       valueText(j, true),
               false;
    return true;
}

// The count has to match exactly, which also keeps parameterTypes[i] in range. On failure `out`
// may already hold the earlier arguments.
bool toArgs(World& world, const Json& args, const std::vector<std::string>& parameterTypes,
            std::vector<Arg>& out, std::string& error) {
    if (args.size() != parameterTypes.size()) {
        error = "takes " + std::to_string(parameterTypes.size()) + " argument(s), given " +
                std::to_string(args.size());
        return false;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        Arg a;
        if (!toArg(world, args[i], parameterTypes[i], a, error)) return false;
        out.push_back(std::move(a));
    }
    return true;
}

}  // namespace

// Runs a call made by parseCall, resolving the object and component by name on each call. Returns
// false with `error` set when the target cannot be found or the arguments do not fit.
bool invokeCall(World& world, const CallTarget& call, const Json& args, std::string& error) {
    const Json list = args.is_null() ? Json::array() : args;
    std::vector<Arg> converted;
    if (!call.staticName.empty()) {
        const StaticMethod* op = Registry::instance().findStatic(call.staticName);
        if (!op) return error = "no registered operation '" + call.staticName + "'", false;
        if (!toArgs(world, list, op->parameterTypes, converted, error)) return false;
        bool argumentsFit = true;
        // ArgumentError is caught inside the guarded function, so a bad argument becomes a false
        // return with its message. Other exceptions leave the lambda and are left to guard, so
        // true means that the arguments fitted, not that the operation succeeded.
        world.guard(nullptr, call.staticName.c_str(), [&] {
            try {
                op->call(converted);
            } catch (const ArgumentError& e) {
                argumentsFit = false;
                error = e.what();
            }
        });
        return argumentsFit;
    }
    GameObject* o = resolveObject(world, call.object);
    if (!o) return error = missingObject(call.object), false;
    if (call.type == kGameObjectType) {
        if (list.size() != 1 || !list[0].is_boolean())
            return error = "GameObject.SetActive takes true or false", false;
        o->setActive(list[0].get<bool>());
        return true;
    }
    Component* c = nthComponent(*o, call.type, call.typeIndex);
    if (!c) return error = missingComponent(call.object, call.type, call.typeIndex), false;
    const MethodInfo* m = c->type().findMethod(call.method);
    if (!m) return error = call.type + " has no method '" + call.method + "'", false;
    if (!toArgs(world, list, m->parameterTypes, converted, error)) return false;
    // Each converted value is checked before the method runs, so a mismatch has no side effects
    // from the method. The message counts arguments from 1 and quotes the original JSON value.
    for (std::size_t i = 0; i < converted.size(); ++i)
        if (!m->accepts(i, converted[i]))
            return error = call.type + "." + call.method + " takes " + m->parameterTypes[i] +
                           " as argument " + std::to_string(i + 1) + ", given " +
                           valueText(list[i], true),
                   false;
    world.guard(c, call.method.c_str(), [&] { invokeMethod(*c, call.method, converted); });
    return true;
}

}  // namespace rescue
