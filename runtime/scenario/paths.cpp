#include "runtime/scenario/paths.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/storage.h"
#include "runtime/world.h"

namespace rescue {

namespace {

constexpr std::array kObjectProperties = {
    "active", "activeInHierarchy", "exists",     "name",       "tag",
    "layer",  "position",          "euler",      "localPosition", "localEuler",
    "localScale", "parent",        "childCount",
};
constexpr std::array kReadOnlyProperties = {"activeInHierarchy", "childCount"};
constexpr std::array kEngineProperties = {"timeScale", "volume",     "audioPaused",    "scene", "time",
                                          "quit",      "openedUrls", "reviewRequests", "pointer"};
constexpr std::array kReadOnlyEngine = {"scene", "time", "openedUrls", "reviewRequests", "pointer", "axis", "key"};
constexpr std::string_view kSaveFileName = "SavedGame.json";

template <std::size_t N>
bool oneOf(const std::array<const char*, N>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A hand-written scanner over one path text; each reader leaves `pos` after what it read.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    bool done() const { return pos_ >= text_.size(); }
    char peek() const { return done() ? '\0' : text_[pos_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    std::string_view rest() const { return text_.substr(std::min(pos_, text_.size())); }
    // Characters up to one of `stops` (or the end).
    std::string_view until(std::string_view stops) {
        const std::size_t start = pos_;
        while (!done() && stops.find(text_[pos_]) == std::string_view::npos) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // "[k]" when it follows; false with `error` on a malformed index.
    bool index(std::optional<std::size_t>& out, std::string& error) {
        out.reset();
        if (!take('[')) return true;
        const std::string_view digits = until("]");
        if (!take(']') || !allDigits(digits)) {
            error = "malformed index '[" + std::string(digits) + "'";
            return false;
        }
        std::size_t value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        out = value;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// "Levels[0].Objectives[1].Instruction": names split at '.', each followed by any "[k]".
bool parseMembers(std::string_view text, std::vector<PathMember>& out, std::string& error) {
    Scanner s(text);
    while (!s.done()) {
        const std::string_view name = s.until(".[]");
        if (name.empty()) {
            error = "empty member name";
            return false;
        }
        out.push_back({std::string(name), 0, false});
        std::optional<std::size_t> index;
        while (s.peek() == '[') {
            if (!s.index(index, error)) return false;
            out.push_back({"", *index, true});
        }
        if (s.done()) break;
        if (!s.take('.')) {
            error = "unexpected '" + std::string(1, s.peek()) + "'";
            return false;
        }
        if (s.done()) {
            error = "the path ends with '.'";
            return false;
        }
    }
    return true;
}

// The object part of a path: "#id" or "/A/B[k]" and any further "/Name[k]" segments. Leaves the
// scanner at the '.' before the members, or at the end.
bool parseSelector(Scanner& s, ObjectSelector& out, std::string& error) {
    if (s.take('#')) {
        out.id = std::string(s.until("/.["));
        if (out.id.empty()) {
            error = "empty id after '#'";
            return false;
        }
        if (s.peek() == '[') {
            error = "an id picks one object: no [k] after it";
            return false;
        }
    } else if (s.peek() != '/') {
        error = "an object starts with '#' or '/'";
        return false;
    }
    while (s.take('/')) {
        ObjectSelector::Name segment{std::string(s.until("/.[")), 0};
        if (segment.name.empty()) {
            error = "empty name in the object path";
            return false;
        }
        std::optional<std::size_t> index;
        if (!s.index(index, error)) return false;
        segment.index = index ? static_cast<int>(*index) : 0;
        out.names.push_back(std::move(segment));
    }
    if (!s.done() && s.peek() != '.') {
        error = "unexpected '" + std::string(1, s.peek()) + "' after the object";
        return false;
    }
    return true;
}

// Whether the last name of `selector` is a component type rather than a child object. The first
// name after '/' is always a root object. A registered type name wins unless the member after it
// is an object property that the type has no field for ("/Root/Camera.active").
const TypeInfo* componentSegment(const ObjectSelector& selector, const std::vector<PathMember>& members) {
    const std::size_t objectNames = selector.id.empty() ? 1 : 0;
    if (selector.names.size() <= objectNames) return nullptr;
    const TypeInfo* type = Registry::instance().find(selector.names.back().name);
    if (!type || members.empty()) return type;
    const std::string& first = members.front().name;
    if (oneOf(kObjectProperties, first) && !type->findField(first) && first != "enabled") return nullptr;
    return type;
}

// Binding's "GameObject" pseudo-component is callable too: SetActive(bool).
constexpr std::string_view kGameObjectType = "GameObject";

}  // namespace

bool ValuePath::writable() const {
    switch (kind) {
        case Kind::Engine: return !oneOf(kReadOnlyEngine, name);
        case Kind::Property: return !oneOf(kReadOnlyProperties, name);
        case Kind::Object: return false;
        default: return true;
    }
}

bool ValuePath::angular() const {
    return kind == Kind::Property && (name == "euler" || name == "localEuler");
}

std::optional<ObjectSelector> parseObject(std::string_view text, std::string* error) {
    Scanner s(text);
    ObjectSelector selector;
    selector.text = std::string(text);
    std::string problem;
    if (!parseSelector(s, selector, problem)) return fail(error, problem), std::nullopt;
    if (!s.done()) return fail(error, "an object path has no members (found '" + std::string(s.rest()) + "')"), std::nullopt;
    return selector;
}

std::optional<ValuePath> parsePath(std::string_view text, std::string* error) {
    ValuePath path;
    path.text = std::string(text);
    std::string problem;
    auto bad = [&](std::string message) -> std::optional<ValuePath> {
        fail(error, "bad path '" + path.text + "': " + message);
        return std::nullopt;
    };
    if (text.empty()) return bad("empty");

    if (text.front() == '#' || text.front() == '/') {
        Scanner s(text);
        ObjectSelector selector;
        selector.text = std::string(text);
        if (!parseSelector(s, selector, problem)) return bad(problem);
        // Messages name the object by its part of the text.
        selector.text = std::string(text.substr(0, text.size() - s.rest().size()));
        std::vector<PathMember> members;
        if (s.take('.') && !parseMembers(s.rest(), members, problem)) return bad(problem);
        if (const TypeInfo* type = componentSegment(selector, members)) {
            path.kind = ValuePath::Kind::Component;
            path.type = type->name;
            path.typeIndex = selector.names.back().index;
            selector.names.pop_back();
            if (!members.empty()) {
                const PathMember& field = members.front();
                if (field.bracket) return bad("a component is followed by a field name");
                if (!type->findField(field.name) && field.name != "enabled")
                    return bad(type->name + " has no field '" + field.name + "'");
            }
            path.members = std::move(members);
        } else if (members.empty()) {
            path.kind = ValuePath::Kind::Object;
        } else {
            if (members.front().bracket || !oneOf(kObjectProperties, members.front().name))
                return bad("unknown object property '" + members.front().name + "'");
            path.kind = ValuePath::Kind::Property;
            path.name = members.front().name;
            path.members.assign(members.begin() + 1, members.end());
        }
        if (path.kind == ValuePath::Kind::Component) selector.text.resize(selector.text.rfind('/'));
        path.object = std::move(selector);
        return path;
    }

    if (text == "saveFile") {
        path.kind = ValuePath::Kind::SaveFile;
        return path;
    }
    if (text.starts_with("data:")) {
        path.kind = ValuePath::Kind::DataFile;
        path.name = std::string(text.substr(5));
        if (path.name.empty() || path.name.find('/') != std::string::npos || path.name == "..")
            return bad("data:NAME names one file of the data folder");
        return path;
    }
    if (text.starts_with("prefs.")) {
        path.kind = ValuePath::Kind::Pref;
        path.name = std::string(text.substr(6));
        if (path.name.empty()) return bad("prefs.KEY needs a key");
        return path;
    }
    if (text.starts_with("engine.")) {
        path.kind = ValuePath::Kind::Engine;
        path.name = std::string(text.substr(7));
        // Input state as the game reads it: engine.axis.NAME, engine.key.NAME (held).
        for (const char* input : {"axis", "key"}) {
            const std::string prefix = std::string(input) + ".";
            if (!path.name.starts_with(prefix)) continue;
            path.members.push_back({path.name.substr(prefix.size()), 0, false});
            path.name = input;
            if (path.members[0].name.empty()) return bad("engine." + path.name + ".NAME needs a name");
            return path;
        }
        if (!oneOf(kEngineProperties, path.name)) return bad("unknown engine property '" + path.name + "'");
        return path;
    }
    const std::size_t dot = text.find_first_of(".[");
    path.kind = ValuePath::Kind::Root;
    path.name = std::string(text.substr(0, dot));
    if (!Registry::instance().findRoot(path.name)) return bad("no registered root '" + path.name + "'");
    if (dot != std::string_view::npos) {
        if (text[dot] != '.' || !parseMembers(text.substr(dot + 1), path.members, problem))
            return bad(problem.empty() ? "a root is followed by '.FIELD'" : problem);
    }
    return path;
}

std::optional<CallTarget> parseCall(std::string_view text, std::string* error) {
    CallTarget call;
    call.text = std::string(text);
    auto bad = [&](std::string message) -> std::optional<CallTarget> {
        fail(error, "bad call '" + call.text + "': " + message);
        return std::nullopt;
    };
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == text.size()) return bad("expected PATH.Method");
    if (text.front() != '#' && text.front() != '/') {
        if (!Registry::instance().findStatic(text)) return bad("no registered operation '" + call.text + "'");
        call.staticName = call.text;
        return call;
    }
    call.method = std::string(text.substr(dot + 1));
    std::string problem;
    auto selector = parseObject(text.substr(0, dot), &problem);
    if (!selector) return bad(problem);
    const std::size_t objectNames = selector->id.empty() ? 1 : 0;
    if (selector->names.size() <= objectNames) return bad("expected OBJECT/Type.Method");
    call.type = selector->names.back().name;
    call.typeIndex = selector->names.back().index;
    selector->names.pop_back();
    selector->text.resize(selector->text.rfind('/'));
    call.object = std::move(*selector);
    if (call.type == kGameObjectType) {
        if (call.method != "SetActive") return bad("GameObject has only the method SetActive");
        return call;
    }
    const TypeInfo* type = Registry::instance().find(call.type);
    if (!type) return bad("unknown component type '" + call.type + "'");
    if (!type->findMethod(call.method)) return bad(call.type + " has no method '" + call.method + "'");
    return call;
}

// --- resolving ----------------------------------------------------------------------------

namespace {

Transform* nthNamed(const std::vector<Transform*>& list, const ObjectSelector::Name& segment) {
    int rank = 0;
    for (Transform* t : list) {
        if (t->gameObject().destroyed() || t->name() != segment.name) continue;
        if (rank++ == segment.index) return t;
    }
    return nullptr;
}

Component* nthComponent(GameObject& object, const std::string& type, int index) {
    int rank = 0;
    for (auto& c : object.components())
        if (c->life()->alive && c->typeName() == type && rank++ == index) return c.get();
    return nullptr;
}

std::string missingObject(const ObjectSelector& selector) { return "no object " + selector.text; }

class PathDecodeContext : public DecodeContext {
public:
    explicit PathDecodeContext(World& world) : world_(world) {}
    void reference(const Json& spec, std::function<std::string(GameObject&)> assign) override {
        std::string problem;
        GameObject* target = resolveReference(world_, spec, problem);
        if (!target) return error(problem);
        if (std::string e = assign(*target); !e.empty()) error(e);
    }

private:
    World& world_;
};

std::string joined(const std::vector<std::string>& errors) {
    std::string s;
    for (const auto& e : errors) s += (s.empty() ? "" : "; ") + e;
    return s;
}

Json vectorJson(vec3 v) { return Json::array({v.x, v.y, v.z}); }

bool jsonVector(const Json& j, vec3& out, std::string& error) {
    if (!j.is_array() || j.size() != 3 || !std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); })) {
        error = "expected [x, y, z], got " + valueText(j, true);
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// One step into a JSON value. With `create`, a missing member of a record is added (the decoder
// then says whether it belongs there).
Json* stepInto(Json& j, const PathMember& m, bool create, std::string& error) {
    const bool asIndex = m.bracket || (j.is_array() && allDigits(m.name));
    if (asIndex) {
        std::size_t i = m.index;
        if (!m.bracket) std::from_chars(m.name.data(), m.name.data() + m.name.size(), i);
        if (!j.is_array()) {
            error = "[" + std::to_string(i) + "] of " + valueText(j, true) + ", which is not a list";
            return nullptr;
        }
        if (i >= j.size()) {
            error = "index " + std::to_string(i) + " is out of range for a list of " + std::to_string(j.size());
            return nullptr;
        }
        return &j[i];
    }
    if (!j.is_object()) {
        error = "member '" + m.name + "' of " + valueText(j, true) + ", which has no members";
        return nullptr;
    }
    auto it = j.find(m.name);
    if (it != j.end()) return &*it;
    if (create) return &j[m.name];
    error = "no member '" + m.name + "'";
    return nullptr;
}

Json* navigate(Json& j, const std::vector<PathMember>& members, std::size_t from, bool create,
               std::string& error) {
    Json* at = &j;
    for (std::size_t i = from; i < members.size() && at; ++i) at = stepInto(*at, members[i], create, error);
    return at;
}

// Reads `whole` at members[from...] into `out`.
bool readMembers(Json whole, const std::vector<PathMember>& members, std::size_t from, Json& out,
                 std::string& error) {
    Json* at = navigate(whole, members, from, false, error);
    if (!at) return false;
    out = std::move(*at);
    return true;
}

// Puts `value` at members[from...] of `whole`.
bool writeMembers(Json& whole, const std::vector<PathMember>& members, std::size_t from, const Json& value,
                  std::string& error) {
    Json* at = navigate(whole, members, from, true, error);
    if (!at) return false;
    *at = value;
    return true;
}

std::string dataFile(std::string_view name) { return Storage::combine(Storage::dataPath(), name); }

Json fileText(const std::string& file) {
    auto text = Storage::readText(file);
    return text ? Json(*text) : Json(nullptr);
}

bool writeFile(const std::string& file, const Json& value, std::string& error) {
    if (value.is_null()) {
        if (Storage::exists(file)) Storage::remove(file);
        return true;
    }
    if (!value.is_string()) {
        error = "a file is written from a text (or null to delete it), got " + valueText(value, true);
        return false;
    }
    return Storage::writeText(file, value.get<std::string>(), &error);
}

bool readEngine(World& world, const ValuePath& path, Json& out) {
    const std::string& name = path.name;
    if (name == "axis") {
        auto it = world.axes.find(path.members[0].name);
        out = it == world.axes.end() ? 0.0f : it->second;
    } else if (name == "key") {
        auto it = world.keys.find(path.members[0].name);
        out = it != world.keys.end() && it->second.held;
    } else if (name == "pointer") {
        out = Json::array({world.pointer.x, world.pointer.y});
    } else if (name == "timeScale") out = world.timeScale();
    else if (name == "volume") out = world.audioVolume;
    else if (name == "audioPaused") out = world.audioPaused;
    else if (name == "scene") out = world.activeScene();
    else if (name == "time") out = world.time();
    else if (name == "quit") out = world.quitRequested;
    else if (name == "openedUrls") out = world.openedUrls;
    else if (name == "reviewRequests") out = world.reviewRequests;
    else return false;
    return true;
}

bool writeEngine(World& world, const std::string& name, const Json& value, std::string& error) {
    const bool number = value.is_number(), boolean = value.is_boolean();
    if ((name == "timeScale" || name == "volume") && !number) error = "expected a number";
    else if ((name == "audioPaused" || name == "quit") && !boolean) error = "expected true or false";
    else if (name == "timeScale") world.setTimeScale(value.get<float>());
    else if (name == "volume") world.audioVolume = value.get<float>();
    else if (name == "audioPaused") world.audioPaused = value.get<bool>();
    else if (name == "quit") world.quitRequested = value.get<bool>();
    else error = "engine." + name + " cannot be written";
    return error.empty();
}

Json readProperty(const GameObject& o, const std::string& name) {
    const Transform& t = o.transform();
    if (name == "active") return o.activeSelf();
    if (name == "activeInHierarchy") return o.activeInHierarchy();
    if (name == "exists") return true;
    if (name == "name") return o.name();
    if (name == "tag") return o.tag();
    if (name == "layer") return o.layer();
    if (name == "position") return vectorJson(t.position());
    if (name == "euler") return vectorJson(t.eulerAngles());
    if (name == "localPosition") return vectorJson(t.localPosition());
    if (name == "localEuler") return vectorJson(t.localEulerAngles());
    if (name == "localScale") return vectorJson(t.localScale());
    if (name == "parent") return t.parent() ? Json(objectPath(t.parent()->gameObject())) : Json(nullptr);
    if (name == "childCount") return t.childCount();
    return nullptr;
}

bool writeProperty(World& world, GameObject& o, const std::string& name, const Json& value, std::string& error) {
    Transform& t = o.transform();
    vec3 v{0};
    if (name == "active" || name == "exists") {
        if (!value.is_boolean()) return error = "expected true or false", false;
        if (name == "active") o.setActive(value.get<bool>());
        else if (!value.get<bool>()) world.destroy(o);
        else if (o.destroyed()) return error = "a destroyed object cannot come back", false;
    } else if (name == "name" || name == "tag") {
        if (!value.is_string()) return error = "expected a text", false;
        if (name == "name") o.setName(value.get<std::string>());
        else o.setTag(value.get<std::string>());
    } else if (name == "layer") {
        if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 31)
            return error = "expected a layer from 0 to 31", false;
        o.setLayer(value.get<int>());
    } else if (name == "parent") {
        if (value.is_null()) {
            t.setParent(nullptr);
            return true;
        }
        GameObject* parent = resolveReference(world, value, error);
        if (!parent) return false;
        if (parent == &o || parent->transform().isChildOf(t)) return error = "an object cannot be its own parent", false;
        t.setParent(&parent->transform());
    } else {
        if (!jsonVector(value, v, error)) return false;
        if (name == "position") t.setPosition(v);
        else if (name == "euler") t.setEulerAngles(v);
        else if (name == "localPosition") t.setLocalPosition(v);
        else if (name == "localEuler") t.setLocalEulerAngles(v);
        else if (name == "localScale") t.setLocalScale(v);
        else return error = "." + name + " cannot be written", false;
    }
    return true;
}

// The component's field as JSON; "enabled" is the component's own switch unless the type has
// a field of that name.
bool readField(const Component& c, const std::string& name, Json& out, std::string& error) {
    const EncodeContext cx(EncodeContext::Mode::Path);
    if (const FieldInfo* f = c.type().findField(name)) {
        out = f->encode(c, cx);
        return true;
    }
    if (name == "enabled") {
        out = c.enabled();
        return true;
    }
    error = c.typeName() + " has no field '" + name + "'";
    return false;
}

bool writeField(World& world, Component& c, const std::string& name, const Json& value, std::string& error) {
    if (const FieldInfo* f = c.type().findField(name)) {
        PathDecodeContext cx(world);
        cx.push(name);
        f->decode(c, value, cx);
        if (!cx.errors.empty()) return error = joined(cx.errors), false;
        return true;
    }
    if (name == "enabled") {
        if (!value.is_boolean()) return error = "expected true or false", false;
        c.setEnabled(value.get<bool>());
        return true;
    }
    error = c.typeName() + " has no field '" + name + "'";
    return false;
}

// An animator parameter never set reads false or 0, as the animator itself answers.
bool unsetAnimatorParameter(const ValuePath& path, const Json& field) {
    if (path.type != "Animator" || path.members.size() != 2 || path.members[1].bracket) return false;
    const std::string& kind = path.members[0].name;
    return (kind == "bool" || kind == "int" || kind == "float") && field.is_object() &&
           !field.contains(path.members[1].name);
}

Json wholeComponent(const Component& c) {
    const EncodeContext cx(EncodeContext::Mode::Path);
    Json j = Json::object();
    j["enabled"] = c.enabled();
    for (const FieldInfo& f : c.type().fields) j[f.name] = f.encode(c, cx);
    return j;
}

}  // namespace

GameObject* resolveObject(World& world, const ObjectSelector& selector) {
    Transform* at = nullptr;
    std::size_t first = 0;
    if (!selector.id.empty()) {
        auto it = world.sceneIds().find(selector.id);
        if (it == world.sceneIds().end() || !it->second) return nullptr;
        at = &it->second->transform();
    } else {
        if (selector.names.empty()) return nullptr;
        at = nthNamed(world.roots(), selector.names[0]);
        first = 1;
    }
    for (std::size_t i = first; i < selector.names.size() && at; ++i) at = nthNamed(at->children(), selector.names[i]);
    return at ? &at->gameObject() : nullptr;
}

GameObject* resolveReference(World& world, const Json& value, std::string& error) {
    std::string text;
    if (value.is_string()) text = value.get<std::string>();
    else if (value.is_object() && value.contains("ref") && value["ref"].is_string()) text = value["ref"].get<std::string>();
    else {
        error = "expected an object (\"#id\", \"/Root/Child\" or {\"ref\": id}), got " + valueText(value, true);
        return nullptr;
    }
    // Inside {"ref": ...} a bare id is a scene id, as in scene files.
    if (!text.empty() && text.front() != '/' && text.front() != '#') text = "#" + text;
    auto selector = parseObject(text, &error);
    if (!selector) return nullptr;
    GameObject* o = resolveObject(world, *selector);
    if (!o) error = missingObject(*selector);
    return o;
}

bool readPath(World& world, const ValuePath& path, Json& out, std::string& error) {
    using Kind = ValuePath::Kind;
    switch (path.kind) {
        case Kind::Root: {
            const Registry::Root* root = Registry::instance().findRoot(path.name);
            if (!root) return error = "no registered root '" + path.name + "'", false;
            try {
                return readMembers(root->get(EncodeContext(EncodeContext::Mode::Path)), path.members, 0, out, error);
            } catch (const std::exception& e) {
                return error = e.what(), false;
            }
        }
        case Kind::SaveFile: out = fileText(dataFile(kSaveFileName)); return true;
        case Kind::DataFile: out = fileText(dataFile(path.name)); return true;
        case Kind::Pref: {
            const Registry::Root* root = Registry::instance().findRoot("prefs");
            if (!root) return error = "no preference store", false;
            const Json all = root->get(EncodeContext(EncodeContext::Mode::Path));
            out = all.is_object() && all.contains(path.name) ? all[path.name] : Json(nullptr);
            return true;
        }
        case Kind::Engine: return readEngine(world, path, out) || (error = "unknown engine." + path.name, false);
        case Kind::Object: {
            GameObject* o = resolveObject(world, path.object);
            out = o ? Json(objectPath(*o)) : Json(nullptr);
            return true;
        }
        case Kind::Property: {
            GameObject* o = resolveObject(world, path.object);
            if (!o) {
                if (path.name == "exists" && path.members.empty()) return out = false, true;
                return error = missingObject(path.object), false;
            }
            return readMembers(readProperty(*o, path.name), path.members, 0, out, error);
        }
        case Kind::Component: {
            GameObject* o = resolveObject(world, path.object);
            if (!o) return error = missingObject(path.object), false;
            Component* c = nthComponent(*o, path.type, path.typeIndex);
            if (!c) return error = path.object.text + " has no " + path.type + "[" + std::to_string(path.typeIndex) + "]", false;
            if (path.members.empty()) return out = wholeComponent(*c), true;
            Json field;
            if (!readField(*c, path.members[0].name, field, error)) return false;
            if (unsetAnimatorParameter(path, field)) return out = path.members[0].name == "bool" ? Json(false) : Json(0), true;
            return readMembers(std::move(field), path.members, 1, out, error);
        }
    }
    return false;
}

bool writePath(World& world, const ValuePath& path, const Json& value, std::string& error) {
    using Kind = ValuePath::Kind;
    if (!path.writable()) return error = path.text + " cannot be written", false;
    try {
        switch (path.kind) {
            case Kind::Root: {
                const Registry::Root* root = Registry::instance().findRoot(path.name);
                if (!root) return error = "no registered root '" + path.name + "'", false;
                Json whole = value;
                if (!path.members.empty()) {
                    whole = root->get(EncodeContext(EncodeContext::Mode::Path));
                    if (!writeMembers(whole, path.members, 0, value, error)) return false;
                }
                PathDecodeContext cx(world);
                root->set(whole, cx);
                if (!cx.errors.empty()) return error = joined(cx.errors), false;
                return true;
            }
            case Kind::SaveFile: return writeFile(dataFile(kSaveFileName), value, error);
            case Kind::DataFile: return writeFile(dataFile(path.name), value, error);
            case Kind::Pref: {
                const Registry::Root* root = Registry::instance().findRoot("prefs");
                if (!root) return error = "no preference store", false;
                PathDecodeContext cx(world);
                root->set(Json{{path.name, value}}, cx);
                if (!cx.errors.empty()) return error = joined(cx.errors), false;
                return true;
            }
            case Kind::Engine: return writeEngine(world, path.name, value, error);
            case Kind::Object: return error = path.text + " cannot be written", false;
            case Kind::Property: {
                GameObject* o = resolveObject(world, path.object);
                if (!o) return error = missingObject(path.object), false;
                Json whole = value;
                if (!path.members.empty()) {
                    whole = readProperty(*o, path.name);
                    if (!writeMembers(whole, path.members, 0, value, error)) return false;
                }
                return writeProperty(world, *o, path.name, whole, error);
            }
            case Kind::Component: {
                GameObject* o = resolveObject(world, path.object);
                if (!o) return error = missingObject(path.object), false;
                Component* c = nthComponent(*o, path.type, path.typeIndex);
                if (!c) return error = path.object.text + " has no " + path.type + "[" + std::to_string(path.typeIndex) + "]", false;
                if (path.members.empty()) return error = "write a field of " + path.type + ", not the whole component", false;
                const std::string& field = path.members[0].name;
                Json whole = value;
                if (path.members.size() > 1) {
                    if (!readField(*c, field, whole, error)) return false;
                    if (!writeMembers(whole, path.members, 1, value, error)) return false;
                }
                return writeField(world, *c, field, whole, error);
            }
        }
    } catch (const std::exception& e) {
        return error = e.what(), false;
    }
    return false;
}

// --- calls --------------------------------------------------------------------------------

namespace {

bool isReferenceParameter(const std::string& typeName) { return typeName.ends_with("reference"); }

bool toArg(World& world, const Json& j, const std::string& parameterType, Arg& out, std::string& error) {
    if (j.is_null()) out = std::monostate{};
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number()) out = j.get<double>();
    else if ((j.is_string() && isReferenceParameter(parameterType)) || (j.is_object() && j.contains("ref"))) {
        GameObject* o = resolveReference(world, j, error);
        if (!o) return false;
        out = Ref<GameObject>(o);
    } else if (j.is_string()) out = j.get<std::string>();
    else return error = "an argument is a number, text, boolean, null or object, got " + valueText(j, true), false;
    return true;
}

bool toArgs(World& world, const Json& args, const std::vector<std::string>& parameterTypes,
            std::vector<Arg>& out, std::string& error) {
    if (args.size() != parameterTypes.size()) {
        error = "takes " + std::to_string(parameterTypes.size()) + " argument(s), given " + std::to_string(args.size());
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

bool invokeCall(World& world, const CallTarget& call, const Json& args, std::string& error) {
    const Json list = args.is_null() ? Json::array() : args;
    std::vector<Arg> converted;
    if (!call.staticName.empty()) {
        const StaticMethod* op = Registry::instance().findStatic(call.staticName);
        if (!op) return error = "no registered operation '" + call.staticName + "'", false;
        if (!toArgs(world, list, op->parameterTypes, converted, error)) return false;
        bool argumentsFit = true;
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
        if (list.size() != 1 || !list[0].is_boolean()) return error = "GameObject.SetActive takes true or false", false;
        o->setActive(list[0].get<bool>());
        return true;
    }
    Component* c = nthComponent(*o, call.type, call.typeIndex);
    if (!c) return error = call.object.text + " has no " + call.type + "[" + std::to_string(call.typeIndex) + "]", false;
    const MethodInfo* m = c->type().findMethod(call.method);
    if (!m) return error = call.type + " has no method '" + call.method + "'", false;
    if (!toArgs(world, list, m->parameterTypes, converted, error)) return false;
    for (std::size_t i = 0; i < converted.size(); ++i)
        if (!m->accepts(i, converted[i]))
            return error = call.type + "." + call.method + " takes " + m->parameterTypes[i] + " as argument " +
                           std::to_string(i + 1) + ", given " + valueText(list[i], true),
                   false;
    world.guard(c, call.method.c_str(), [&] { m->call(*c, converted); });
    return true;
}

// --- values -------------------------------------------------------------------------------

namespace {

std::string numberText(const Json& v) {
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", v.get<double>());
    return buffer;
}

bool numbersMatch(double expected, double actual, const MatchOptions& o) {
    double d = actual - expected;
    if (o.angles) d = std::remainder(d, 360.0);
    return std::abs(d) <= o.tolerance;
}

}  // namespace

bool valuesMatch(const Json& expected, const Json& actual, const MatchOptions& options) {
    if (expected.is_number() && actual.is_number())
        return numbersMatch(expected.get<double>(), actual.get<double>(), options);
    if (expected.is_array() && actual.is_array()) {
        if (expected.size() != actual.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!valuesMatch(expected[i], actual[i], options)) return false;
        return true;
    }
    if (expected.is_object() && actual.is_object()) {
        if (expected.size() != actual.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            auto found = actual.find(it.key());
            if (found == actual.end() || !valuesMatch(it.value(), *found, options)) return false;
        }
        return true;
    }
    if (expected.is_string() && actual.is_string()) {
        const auto& e = expected.get_ref<const std::string&>();
        const auto& a = actual.get_ref<const std::string&>();
        if (e == a) return true;
        // A reference is expected by its scene id: "#fp1" matches "/Level/FinishPoint".
        if (e.size() > 1 && e.front() == '#' && !a.empty() && a.front() == '/' && options.idPath)
            if (auto p = options.idPath(std::string_view(e).substr(1))) return *p == a;
        return false;
    }
    return expected == actual;
}

std::string valueText(const Json& value, bool quoteText) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return value.get<bool>() ? "True" : "False";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return numberText(value);
        case Json::value_t::string: return quoteText ? Json(value).dump() : value.get<std::string>();
        case Json::value_t::array: {
            std::string s = "[";
            for (std::size_t i = 0; i < value.size(); ++i) s += (i ? ", " : "") + valueText(value[i], true);
            return s + "]";
        }
        case Json::value_t::object: {
            std::string s = "{";
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it, first = false)
                s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + valueText(it.value(), true);
            return s + "}";
        }
        default: return value.dump();
    }
}

}  // namespace rescue
