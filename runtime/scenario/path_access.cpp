// Resolving paths against the world, and reading and writing what they name.
#include <algorithm>
#include <charconv>

#include "platform/storage.h"
#include "runtime/headless_services.h"
#include "runtime/scenario/path_detail.h"
#include "runtime/world.h"

namespace rescue {

namespace pathdetail {

// An empty text is not a number, and neither is one with a sign or a decimal point.
bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The constant false lets a caller report and leave in one return statement. A null error drops
// the message.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// The order of the conditions does the counting: rank grows only for a live component of the right
// type. With components A, B, A, index 1 gives the second A. An index past the last match gives
// null.
Component* nthComponent(GameObject& object, const std::string& type, int index) {
    int rank = 0;
    for (auto& c : object.components())
        if (c->life()->alive && c->typeName() == type && rank++ == index) return c.get();
    return nullptr;
}

std::string missingObject(const ObjectSelector& selector) { return "no object " + selector.text; }

std::string missingComponent(const ObjectSelector& selector, const std::string& type, int index) {
    return selector.text + " has no " + type + "[" + std::to_string(index) + "]";
}

}  // namespace pathdetail

using namespace pathdetail;

namespace {

// dataFile joins this to the data path, so a SaveFile path acts as a DataFile path with a fixed
// name.
constexpr std::string_view kSaveFileName = "SavedGame.json";

// Siblings with other names and destroyed objects take no number. For the name Enemy with index 1,
// the result is the second Enemy still in the world, so destroying the first one shifts the
// numbering.
Transform* nthNamed(const std::vector<Transform*>& list, const ObjectSelector::Name& segment) {
    int rank = 0;
    for (Transform* t : list) {
        if (t->gameObject().destroyed() || t->name() != segment.name) continue;
        if (rank++ == segment.index) return t;
    }
    return nullptr;
}

// Resolves object references at once, against the world as it is during the write, so a target
// must already exist. An unresolved target or a refused assignment is reported through error() and
// not thrown; the writers look at the errors after decoding.
class PathDecodeContext : public DecodeContext {
  public:
    explicit PathDecodeContext(World& world) : world_(world) {}
    void reference(const Json& refJson, std::function<std::string(GameObject&)> assign) override {
        std::string problem;
        GameObject* target = resolveReference(world_, refJson, problem);
        if (!target) return error(problem);
        // The callback answers with a problem text, and an empty one means the reference was
        // accepted.
        if (std::string e = assign(*target); !e.empty()) error(e);
    }

  private:
    World& world_;
};

// The separator goes in front of each text but the first, so "a" and "b" become "a; b". Callers
// check that there are errors before joining them.
std::string joined(const std::vector<std::string>& errors) {
    std::string s;
    for (const auto& e : errors) s += (s.empty() ? "" : "; ") + e;
    return s;
}

Json vectorJson(vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Takes exactly three numbers, whole or fractional. On failure the out value is left as it was.
bool jsonVector(const Json& j, vec3& out, std::string& error) {
    if (!j.is_array() || j.size() != 3 ||
        !std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); })) {
        error = "expected [x, y, z], got " + valueText(j, true);
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// One step into a JSON value. With `create`, a missing member of a record is added (the decoder
// then says whether it belongs there).
Json* stepInto(Json& j, const PathMember& m, bool create, std::string& error) {
    // A bracket always means an index, while a name made of digits is one only when the value is a
    // list. So ".2" picks the third item of a list, but the member called "2" of a record.
    const bool asIndex = m.bracket || (j.is_array() && allDigits(m.name));
    if (asIndex) {
        std::size_t i = m.index;
        if (!m.bracket) std::from_chars(m.name.data(), m.name.data() + m.name.size(), i);
        if (!j.is_array()) {
            error =
                "[" + std::to_string(i) + "] of " + valueText(j, true) + ", which is not a list";
            return nullptr;
        }
        // This holds for writing too: create never lengthens a list, so an item can be replaced
        // but not appended.
        if (i >= j.size()) {
            error = "index " + std::to_string(i) + " is out of range for a list of " +
                    std::to_string(j.size());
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
    // The new member starts as null, and a further step into null is refused as having no members.
    // A write can therefore create only the last member of its path.
    if (create) return &j[m.name];
    error = "no member '" + m.name + "'";
    return nullptr;
}

// Members before `from` have already been used by the caller. With none left the result is the
// value itself, so a path without members reads or replaces the whole. The pointer leads into `j`
// and lasts only as long as that value is left unchanged.
Json* navigate(Json& j, const std::vector<PathMember>& members, std::size_t from, bool create,
               std::string& error) {
    Json* at = &j;
    for (std::size_t i = from; i < members.size() && at; ++i)
        at = stepInto(*at, members[i], create, error);
    return at;
}

// Reads `whole` at members[from...] into `out`.
bool readMembers(Json whole, const std::vector<PathMember>& members, std::size_t from, Json& out,
                 std::string& error) {
    Json* at = navigate(whole, members, from, false, error);
    if (!at) return false;
    // `whole` is this function's own copy, so a part can be moved out without touching the
    // caller's value.
    out = std::move(*at);
    return true;
}

// Puts `value` at members[from...] of `whole`.
bool writeMembers(Json& whole, const std::vector<PathMember>& members, std::size_t from,
                  const Json& value, std::string& error) {
    // A failed walk may already have added a null member, so `whole` must be dropped when this
    // returns false, as writePath does.
    Json* at = navigate(whole, members, from, true, error);
    if (!at) return false;
    *at = value;
    return true;
}

std::string dataFile(std::string_view name) { return Storage::combine(Storage::dataPath(), name); }

// The text becomes a single JSON string and is not parsed, so members of a file's content cannot
// be reached this way. A file that cannot be read gives null.
Json fileText(const std::string& file) {
    auto text = Storage::readText(file);
    return text ? Json(*text) : Json(nullptr);
}

bool writeFile(const std::string& file, const Json& value, std::string& error) {
    // Null is also what fileText gives for an absent file, so writing back a value read earlier
    // restores the absence too. Deleting a file that is not there counts as success.
    if (value.is_null()) {
        if (Storage::exists(file)) Storage::remove(file);
        return true;
    }
    if (!value.is_string()) {
        error =
            "a file is written from a text (or null to delete it), got " + valueText(value, true);
        return false;
    }
    return Storage::writeText(file, value.get<std::string>(), &error);
}

// Returns false for an unknown name and leaves the message to readPath. The opened addresses and
// review requests exist only when the app services are a HeadlessApp; with another back end these
// names fail like unknown ones.
bool readEngine(World& world, const ValuePath& path, Json& out) {
    const std::string& name = path.name;
    // What only the headless back end records.
    const auto* app = dynamic_cast<const HeadlessApp*>(&world.appServices());
    // Both axis and key take their name from the first member without a check, so such a path must
    // carry one.
    if (name == "axis") {
        out = world.input().axis(path.members[0].name);
    } else if (name == "key") {
        // As the game sees it: no Back key where the device has none.
        const std::string& key = path.members[0].name;
        out = world.input().key(key) && (key != "Back" || world.input().hasBackKey());
    } else if (name == "pointer") {
        const vec2 p = world.input().pointerPosition();
        out = Json::array({p.x, p.y});
    } else if (name == "timeScale")
        out = world.timeScale();
    else if (name == "volume")
        out = world.audio().volume();
    else if (name == "audioPaused")
        out = world.audio().paused();
    else if (name == "scene")
        out = world.activeScene();
    else if (name == "time")
        out = world.time();
    else if (name == "quit")
        out = world.appServices().quitRequested();
    else if (name == "openedUrls" && app)
        out = app->openedUrls();
    else if (name == "reviewRequests" && app)
        out = app->reviewRequests();
    else
        return false;
    return true;
}

bool writeEngine(World& world, const std::string& name, const Json& value, std::string& error) {
    // Types are tested before anything is set, so the conversions further down the chain meet the
    // right type. Writing true to quit calls quit(); writing false falls through to the next
    // branch, which withdraws the request and works only with a HeadlessApp.
    const bool number = value.is_number(), boolean = value.is_boolean();
    if ((name == "timeScale" || name == "volume") && !number)
        error = "expected a number";
    else if ((name == "audioPaused" || name == "quit") && !boolean)
        error = "expected true or false";
    else if (name == "timeScale")
        world.setTimeScale(value.get<float>());
    else if (name == "volume")
        world.audio().setVolume(value.get<float>());
    else if (name == "audioPaused")
        world.audio().setPaused(value.get<bool>());
    else if (name == "quit" && value.get<bool>())
        world.appServices().quit();
    else if (auto* app = dynamic_cast<HeadlessApp*>(&world.appServices()); name == "quit" && app)
        app->setQuitRequested(false);
    else
        error = "engine." + name + " cannot be written";
    // Success is judged from the text alone, so `error` has to be empty on entry.
    return error.empty();
}

// An unknown name reads as null and not as an error. The parent is given as a path text, a form
// that writeProperty accepts again, and null stands for an object at the root.
Json readProperty(const GameObject& o, const std::string& name) {
    const Transform& t = o.transform();
    if (name == "active") return o.activeSelf();
    if (name == "activeInHierarchy") return o.activeInHierarchy();
    // Getting here means the object was found; readPath answers false for a missing one before
    // calling this.
    if (name == "exists") return true;
    if (name == "name") return o.name();
    if (name == "tag") return o.tag();
    if (name == "layer") return o.layer();
    if (name == "position") return vectorJson(t.position());
    if (name == "euler") return vectorJson(t.eulerAngles());
    if (name == "localPosition") return vectorJson(t.localPosition());
    if (name == "localEuler") return vectorJson(t.localEulerAngles());
    if (name == "localScale") return vectorJson(t.localScale());
    if (name == "parent")
        return t.parent() ? Json(objectPath(t.parent()->gameObject())) : Json(nullptr);
    if (name == "childCount") return t.childCount();
    return nullptr;
}

bool writeProperty(World& world, GameObject& o, const std::string& name, const Json& value,
                   std::string& error) {
    Transform& t = o.transform();
    vec3 v{0};
    // Writing false to exists destroys the object. Writing true changes nothing on a living object
    // and is an error on a destroyed one.
    if (name == "active" || name == "exists") {
        // The comma first stores the message and then yields false as the result. The same form is
        // used in the functions below.
        if (!value.is_boolean()) return error = "expected true or false", false;
        if (name == "active")
            o.setActive(value.get<bool>());
        else if (!value.get<bool>())
            world.destroy(o);
        else if (o.destroyed())
            return error = "a destroyed object cannot come back", false;
    } else if (name == "name" || name == "tag") {
        if (!value.is_string()) return error = "expected a text", false;
        if (name == "name")
            o.setName(value.get<std::string>());
        else
            o.setTag(value.get<std::string>());
    } else if (name == "layer") {
        // The integer test comes first, so 2.5 is refused instead of being cut to 2, and a text
        // never reaches the conversion.
        if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 31)
            return error = "expected a layer from 0 to 31", false;
        o.setLayer(value.get<int>());
    } else if (name == "parent") {
        // Null detaches the object, which makes it a root. It must be handled before
        // resolveReference, which takes null for an error.
        if (value.is_null()) {
            t.setParent(nullptr);
            return true;
        }
        GameObject* parent = resolveReference(world, value, error);
        if (!parent) return false;
        // Either case would close a loop in the hierarchy. With A above B, making B the parent of
        // A is refused because B is already below A.
        if (parent == &o || parent->transform().isChildOf(t))
            return error = "an object cannot be its own parent", false;
        t.setParent(&parent->transform());
    } else {
        // The remaining names are taken as vectors before the name itself is checked. For a name
        // that cannot be written, a value of another form therefore gets the message about [x, y,
        // z].
        if (!jsonVector(value, v, error)) return false;
        if (name == "position")
            t.setPosition(v);
        else if (name == "euler")
            t.setEulerAngles(v);
        else if (name == "localPosition")
            t.setLocalPosition(v);
        else if (name == "localEuler")
            t.setLocalEulerAngles(v);
        else if (name == "localScale")
            t.setLocalScale(v);
        else
            return error = "." + name + " cannot be written", false;
    }
    return true;
}

// The component's field as JSON; "enabled" is the component's own switch unless the type has
// a field of that name.
bool readField(const Component& c, const std::string& name, Json& out, std::string& error) {
    const EncodeContext cx(EncodeContext::Mode::Path);
    if (const FieldInfo* f = c.type().findField(name)) {
        out = encodeField(*f, c, cx);
        return true;
    }
    if (name == "enabled") {
        out = c.enabled();
        return true;
    }
    error = c.typeName() + " has no field '" + name + "'";
    return false;
}

bool writeField(World& world, Component& c, const std::string& name, const Json& value,
                std::string& error) {
    if (const FieldInfo* f = c.type().findField(name)) {
        PathDecodeContext cx(world);
        cx.push(name);
        decodeField(*f, c, value, cx);
        // Decoding can report several problems at once, and they are handed on as one text.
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
    // Applies to paths of exactly two plain members, such as int and then a parameter name, where
    // the record has no entry yet. Without it the read would end in "no member". Writing needs no
    // such case, because the walk creates the missing entry.
    if (path.type != "Animator" || path.members.size() != 2 || path.members[1].bracket)
        return false;
    const std::string& kind = path.members[0].name;
    return (kind == "bool" || kind == "int" || kind == "float") && field.is_object() &&
           !field.contains(path.members[1].name);
}

Json wholeComponent(const Component& c) {
    const EncodeContext cx(EncodeContext::Mode::Path);
    Json j = Json::object();
    j["enabled"] = c.enabled();
    // The fields come after the switch on purpose: a registered field called "enabled" overwrites
    // the value set above, which matches the order of look-up in readField.
    for (const FieldInfo& f : c.type().fields) j[f.name] = encodeField(f, c, cx);
    return j;
}

}  // namespace

// Starts from a scene id or, without one, from the first name among the world's roots; the
// remaining names are then followed through the children. After an id all names are children: the
// id of a house with the name Door gives the Door directly below it.
GameObject* resolveObject(World& world, const ObjectSelector& selector) {
    Transform* at = nullptr;
    std::size_t first = 0;
    if (!selector.id.empty()) {
        auto it = world.sceneIds().find(selector.id);
        // An id may be listed with a null object, which counts as not found.
        if (it == world.sceneIds().end() || !it->second) return nullptr;
        at = &it->second->transform();
    } else {
        if (selector.names.empty()) return nullptr;
        at = nthNamed(world.roots(), selector.names[0]);
        first = 1;
    }
    for (std::size_t i = first; i < selector.names.size() && at; ++i)
        at = nthNamed(at->children(), selector.names[i]);
    return at ? &at->gameObject() : nullptr;
}

GameObject* resolveReference(World& world, const Json& value, std::string& error) {
    std::string text;
    if (value.is_string())
        text = value.get<std::string>();
    else if (value.is_object() && value.contains("ref") && value["ref"].is_string())
        text = value["ref"].get<std::string>();
    else {
        error = "expected an object (\"#id\", \"/Root/Child\" or {\"ref\": id}), got " +
                valueText(value, true);
        return nullptr;
    }
    // Inside {"ref": ...} a bare id is a scene id, as in scene files.
    if (!text.empty() && text.front() != '/' && text.front() != '#') text = "#" + text;
    // The prefix is added to a plain text as well, so "door7" and {"ref": "door7"} lead to the
    // same object. An empty text goes to the parser unchanged.
    auto selector = parseObject(text, &error);
    if (!selector) return nullptr;
    GameObject* o = resolveObject(world, *selector);
    // Two different failures end here: the parser has described a malformed text itself, while a
    // well-formed one without a match gets its message on this line.
    if (!o) error = missingObject(*selector);
    return o;
}

// Each kind first yields a whole value, and readMembers then follows the members that are left.
// Absence is not always an error: a missing file, preference or object reads as null, while a
// missing root, component or owner of a property fails.
bool readPath(World& world, const ValuePath& path, Json& out, std::string& error) {
    using Kind = ValuePath::Kind;
    switch (path.kind) {
        case Kind::Root: {
            const Registry::Root* root = Registry::instance().findRoot(path.name);
            if (!root) return error = "no registered root '" + path.name + "'", false;
            try {
                return readMembers(readRoot(*root, EncodeContext(EncodeContext::Mode::Path)),
                                   path.members, 0, out, error);
            } catch (const std::exception& e) {
                return error = e.what(), false;
            }
        }
        case Kind::SaveFile:
            out = fileText(dataFile(kSaveFileName));
            return true;
        case Kind::DataFile:
            out = fileText(dataFile(path.name));
            return true;
        case Kind::Pref: {
            const Registry::Root* root = Registry::instance().findRoot("prefs");
            if (!root) return error = "no preference store", false;
            // The store is encoded in full to read a single entry. A preference that is not set
            // gives null.
            const Json all = readRoot(*root, EncodeContext(EncodeContext::Mode::Path));
            out = all.is_object() && all.contains(path.name) ? all[path.name] : Json(nullptr);
            return true;
        }
        case Kind::Engine:
            // The message is assigned only when readEngine returns false, since || stops at a true
            // left side.
            return readEngine(world, path, out) || (error = "unknown engine." + path.name, false);
        case Kind::Object: {
            GameObject* o = resolveObject(world, path.object);
            out = o ? Json(objectPath(*o)) : Json(nullptr);
            return true;
        }
        case Kind::Property: {
            GameObject* o = resolveObject(world, path.object);
            if (!o) {
                // Asking whether something exists must work for a missing object, so this one
                // property succeeds with false. With further members it is an error like the
                // others.
                if (path.name == "exists" && path.members.empty()) return out = false, true;
                return error = missingObject(path.object), false;
            }
            // Vectors are lists here, so member 1 of a position is its y, while a member called
            // "y" is refused.
            return readMembers(readProperty(*o, path.name), path.members, 0, out, error);
        }
        case Kind::Component: {
            GameObject* o = resolveObject(world, path.object);
            if (!o) return error = missingObject(path.object), false;
            Component* c = nthComponent(*o, path.type, path.typeIndex);
            if (!c) return error = missingComponent(path.object, path.type, path.typeIndex), false;
            if (path.members.empty()) return out = wholeComponent(*c), true;
            Json field;
            if (!readField(*c, path.members[0].name, field, error)) return false;
            // Has to come before readMembers, which would report the unset parameter as a missing
            // member.
            if (unsetAnimatorParameter(path, field))
                return out = path.members[0].name == "bool" ? Json(false) : Json(0), true;
            // Starts at 1 because the first member has already chosen the field.
            return readMembers(std::move(field), path.members, 1, out, error);
        }
    }
    return false;
}

// A path with further members is written by reading the current whole, replacing the part in that
// copy and writing the whole back. If the path does not fit, the copy is dropped and the target
// keeps its value.
bool writePath(World& world, const ValuePath& path, const Json& value, std::string& error) {
    using Kind = ValuePath::Kind;
    if (!path.writable()) return error = path.text + " cannot be written", false;
    // Decoders, setters and JSON conversions may throw; here that becomes an error text. Nothing
    // is rolled back, so whatever was set before the exception stays set.
    try {
        switch (path.kind) {
            case Kind::Root: {
                const Registry::Root* root = Registry::instance().findRoot(path.name);
                if (!root) return error = "no registered root '" + path.name + "'", false;
                Json whole = value;
                if (!path.members.empty()) {
                    // Reads the root in the same mode as readPath, so a path that can be read
                    // leads to the same place when it is written. Members beside the changed one
                    // are passed back with their present values.
                    whole = readRoot(*root, EncodeContext(EncodeContext::Mode::Path));
                    if (!writeMembers(whole, path.members, 0, value, error)) return false;
                }
                PathDecodeContext cx(world);
                writeRoot(*root, whole, cx);
                if (!cx.errors.empty()) return error = joined(cx.errors), false;
                return true;
            }
            case Kind::SaveFile:
                return writeFile(dataFile(kSaveFileName), value, error);
            case Kind::DataFile:
                return writeFile(dataFile(path.name), value, error);
            case Kind::Pref: {
                const Registry::Root* root = Registry::instance().findRoot("prefs");
                if (!root) return error = "no preference store", false;
                PathDecodeContext cx(world);
                // The doubled braces build a record with one entry, the preference's name and its
                // value.
                writeRoot(*root, Json{{path.name, value}}, cx);
                if (!cx.errors.empty()) return error = joined(cx.errors), false;
                return true;
            }
            case Kind::Engine:
                return writeEngine(world, path.name, value, error);
            case Kind::Object:
                return error = path.text + " cannot be written", false;
            case Kind::Property: {
                GameObject* o = resolveObject(world, path.object);
                if (!o) return error = missingObject(path.object), false;
                Json whole = value;
                if (!path.members.empty()) {
                    // To write 5 to member 1 of a position at (1,2,3), the list [1,2,3] is read,
                    // becomes [1,5,3] and is set as a whole.
                    whole = readProperty(*o, path.name);
                    if (!writeMembers(whole, path.members, 0, value, error)) return false;
                }
                return writeProperty(world, *o, path.name, whole, error);
            }
            case Kind::Component: {
                GameObject* o = resolveObject(world, path.object);
                if (!o) return error = missingObject(path.object), false;
                Component* c = nthComponent(*o, path.type, path.typeIndex);
                if (!c)
                    return error = missingComponent(path.object, path.type, path.typeIndex), false;
                if (path.members.empty())
                    return error = "write a field of " + path.type + ", not the whole component",
                           false;
                const std::string& field = path.members[0].name;
                Json whole = value;
                // With a single member the value is the whole field and nothing needs to be read
                // first. With more, the field is read and patched from the second member on, and
                // writeField decodes the complete result.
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

}  // namespace rescue
