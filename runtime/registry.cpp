/*
 * Holds the program-wide tables through which enumerations, component types, scenario roots and
 * static operations are found by name or C++ type. Both the enum table and the Registry are
 * created on first use, so registrations may run during static initialisation in any order.
 * Registry notes repeated names of types, roots and static hosts instead of throwing, and
 * validateOrExit later reports them together with name clashes. The find functions answer null for
 * something unknown, while typeOf and invokeMethod throw.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "platform/object.h"
#include "platform/reflect.h"

namespace rescue {

// --- enumerations -------------------------------------------------------------------------

namespace {
std::map<std::type_index, EnumInfo>& enums() {
    static std::map<std::type_index, EnumInfo> all;
    return all;
}
}  // namespace

// When several names share a value, the first in the list is returned. The pointer refers into
// this EnumInfo.
const std::string* EnumInfo::nameOf(long long v) const {
    for (auto& [n, value] : values)
        if (value == v) return &n;
    return nullptr;
}

const long long* EnumInfo::valueOf(std::string_view name) const {
    for (auto& [n, value] : values)
        if (n == name) return &value;
    return nullptr;
}

// The pointer stays valid while other enumerations are added, since map entries do not move.
const EnumInfo* findEnum(std::type_index type) {
    auto it = enums().find(type);
    return it == enums().end() ? nullptr : &it->second;
}

// A second registration of the same type replaces the first, and nothing is noted about it.
void addEnum(std::type_index type, EnumInfo info) { enums()[type] = std::move(info); }

namespace detail {
// An unregistered type gives an empty name here, where typeOf would throw.
std::string componentTypeName(const std::type_info& type) {
    const TypeInfo* t = Registry::instance().find(std::type_index(type));
    return t ? t->name : "";
}
Transform* transformOf(GameObject* object) { return &object->transform(); }
GameObject* objectOf(Transform* transform) { return &transform->gameObject(); }
GameObject* objectOf(Component* component) { return &component->gameObject(); }
// A component that is no longer alive can still be in the list, so it is skipped before the
// predicate sees it.
Component* firstComponent(GameObject* object, bool (*fits)(const Component&)) {
    for (auto& c : object->components())
        if (c->life()->alive && fits(*c)) return c.get();
    return nullptr;
}
}  // namespace detail

// --- types --------------------------------------------------------------------------------

const FieldInfo* TypeInfo::findField(std::string_view name) const {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view name) const {
    // A few methods are found faster by their lengths and texts than by a hash of the name;
    // the last registered of a name wins, as in the index.
    if (methods.size() <= 8) {
        for (auto m = methods.rbegin(); m != methods.rend(); ++m)
            if (m->name.size() == name.size() && m->name == name) return &*m;
        return nullptr;
    }
    // Registry::add fills this index, so a method appended to the type afterwards is not in it.
    auto it = methodIndex.find(name);
    return it == methodIndex.end() ? nullptr : &methods[it->second];
}

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::add(std::unique_ptr<TypeInfo> type) {
    // The first type of a name stays; the newcomer is noted for problems() and destroyed on
    // return.
    if (byName_.count(type->name)) {
        duplicates_.push_back("component type '" + type->name + "'");
        return;
    }
    // Later positions overwrite earlier ones, which makes the last method of a name win.
    for (std::size_t i = 0; i < type->methods.size(); ++i)
        type->methodIndex[type->methods[i].name] = i;
    byName_[type->name] = type.get();
    byType_[type->cppType] = type.get();
    // Ownership moves last because the lines above still read through the pointer. The raw
    // pointers in both maps stay valid when the vector grows, since the TypeInfo itself does not
    // move.
    types_.push_back(std::move(type));
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Unlike a repeated type, a repeated root replaces the earlier one, and the clash is still noted.
// The check must come before the name is moved away.
void Registry::addRoot(std::string name, Root root) {
    if (roots_.count(name)) duplicates_.push_back("scenario root '" + name + "'");
    roots_[std::move(name)] = std::move(root);
}

bool Registry::addStaticHost(std::string name) {
    if (std::find(staticHosts_.begin(), staticHosts_.end(), name) != staticHosts_.end())
        duplicates_.push_back("static host '" + name + "'");
    staticHosts_.push_back(std::move(name));
    return true;
}

// Gathers every problem instead of stopping at the first, so one run shows them all.
std::vector<std::string> Registry::problems() const {
    std::vector<std::string> lines;
    for (const std::string& d : duplicates_) lines.push_back(d + " is registered twice");
    for (const auto& [name, root] : roots_)
        if (find(name)) lines.push_back("scenario root '" + name + "' has the name of a type");
    for (const std::string& host : staticHosts_)
        if (find(host) || findRoot(host))
            lines.push_back("static host '" + host + "' is already a type or a root");
    for (const StaticMethod& s : statics_) {
        const auto dot = s.name.find('.');
        // For "Shop.open" the host is "Shop". Without a dot, substr returns the whole name, and
        // the npos test below reports it.
        const std::string host = s.name.substr(0, dot);
        const bool known =
            find(host) || findRoot(host) ||
            std::find(staticHosts_.begin(), staticHosts_.end(), host) != staticHosts_.end();
        if (dot == std::string::npos || !known)
            lines.push_back("static operation '" + s.name +
                            "' names no registered type, root or host");
    }
    return lines;
}

// Only sees what is registered so far, so it belongs after the last registration. With any problem
// it ends the process with status 70.
void Registry::validateOrExit() const {
    const std::vector<std::string> lines = problems();
    if (lines.empty()) return;
    for (const std::string& line : lines) std::fprintf(stderr, "registration: %s\n", line.c_str());
    std::fprintf(stderr, "registration: %zu problem(s); stopping\n", lines.size());
    std::exit(70);
}

const Registry::Root* Registry::findRoot(std::string_view name) const {
    auto it = roots_.find(name);
    return it == roots_.end() ? nullptr : &it->second;
}

const StaticMethod* Registry::findStatic(std::string_view name) const {
    for (auto& s : statics_)
        if (s.name == name) return &s;
    return nullptr;
}

const TypeInfo& typeOf(std::type_index type) {
    const TypeInfo* t = Registry::instance().find(type);
    if (!t)
        throw std::logic_error(std::string("component type ") + type.name() + " is not registered");
    return *t;
}

// Argument count and types are not looked at here; that is left to the stored call.
void invokeMethod(Component& target, std::string_view method, std::span<const Arg> args) {
    const MethodInfo* m = target.type().findMethod(method);
    if (!m) throw ArgumentError(target.typeName() + " has no method '" + std::string(method) + "'");
    m->call(target, args);
}

}  // namespace rescue
