// The scene loader: builds the objects of scene and template files, and copies live objects.
// Objects are created with the lifecycle held, every reference is resolved once the whole file
// exists, and only then do creation and enable hooks run, root by root in object order.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/log.h"
#include "runtime/object_pool.h"
#include "runtime/scene_loader_ids.h"
#include "runtime/world.h"

namespace rescue {

namespace {

// Has to name the same keys as the loop in Builder::components. That loop only notes that some key
// was unknown; this list then decides which ones are named in the messages.
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};

template <std::size_t N>
bool oneOf(std::string_view key, const std::string_view (&keys)[N]) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// The ids one file can reach. A copy of a scene object made by {"template": {"ref": id}} gets a
// scope of its own inside the file's, so references into the copied tree land on the copy.
// Ids are texts of the documents, which outlive the build.
struct Scope {
    std::string file;
    // Null for a scene file and for a template file, so a reference inside a template cannot reach
    // the ids of the scene that uses it. Set for a {"ref"} copy, which may still refer to objects
    // around the copied tree.
    const Scope* outer = nullptr;
    // Left empty in the scope of a {"ref"} copy, so findEntry goes on to the file's scope.
    JsonView source;  // the file's entries, to find objects used as templates
    IdTable ids;

    GameObject* find(std::string_view id) const {
        // The innermost id wins. In a copy of "door", a reference to "handle" finds the copied
        // handle, and one to "lamp", which stands outside the door, is found in the file's scope.
        for (const Scope* s = this; s; s = s->outer)
            if (GameObject* o = s->ids.find(id)) return o;
        return nullptr;
    }
    JsonView findEntry(std::string_view id) const {
        for (const Scope* s = this; s; s = s->outer)
            if (s->source.exists()) {
                // The first scope that has entries settles the lookup, found or not. The index is
                // built on first use, so files without {"ref"} templates do not pay for it.
                s->index();
                auto it = s->entries_.find(id);
                return it == s->entries_.end() ? JsonView() : it->second;
            }
        return {};
    }

  private:
    // Every entry with an id, the first of each id winning, in file order.
    void index() const {
        if (indexed_) return;
        indexed_ = true;
        std::vector<JsonView> stack{source};
        std::vector<JsonView> items;
        while (!stack.empty()) {
            const JsonView j = stack.back();
            stack.pop_back();
            if (j.is_array()) {
                items.clear();
                for (const JsonView item : j.items()) items.push_back(item);
                // Pushed in reverse, so entries come off the stack in file order: for [A, B] the
                // stack holds B, A and A is taken first. As emplace keeps what is already there,
                // the first entry with an id wins.
                stack.insert(stack.end(), items.rbegin(), items.rend());
            } else if (j.is_object()) {
                if (const JsonView id = j.find("id"); id.is_string())
                    entries_.emplace(id.text(), j);
                // Children beside a "template" key are not built, since an instance refuses that
                // key, so their ids must not be found either.
                if (const JsonView c = j.find("children");
                    c.exists() && !j.find("template").exists())
                    stack.push_back(c);
            }
        }
    }
    mutable bool indexed_ = false;
    mutable std::unordered_map<std::string_view, JsonView> entries_;
};

struct ViewHash {
    std::size_t operator()(const JsonView& v) const {
        // Hashes where the entry stands, its document and position, not what it holds; the
        // multiplication spreads nearby positions over the whole word.
        return std::hash<const void*>{}(v.document()) ^ (v.at() * 0x9E3779B97F4A7C15ull);
    }
};

// The object a message is about: the file, the object, and its id when it has one.
struct Place {
    const Scope* scope = nullptr;
    GameObject* object = nullptr;
    std::string_view id;

    std::string text() const {
        // The scope must be set. An id is preferred, then the path of an object without one; with
        // neither, as before any object exists, the file stands alone.
        std::string s = scope->file;
        if (!id.empty())
            s += ": object '" + std::string(id) + "'";
        else if (object)
            s += ": object '" + objectPath(*object) + "'";
        return s;
    }
};

// Objects nest at most this deep in one load, counting every template instance as a level:
// deeper is an error, so neither the count below nor the builder can run out of stack.
constexpr std::size_t kMaxNesting = 1000;

// What an entry would make, templates expanded, before any object exists.
class Expansion {
  public:
    // Counts stop at limit + 1, which is enough to tell that the limit is passed and keeps the
    // sums small. With a limit of 100, two templates of 80 objects give min(101, 160) = 101, and
    // refusal turns the load down.
    Expansion(World& w, std::size_t limit) : world_(w), cap_(limit + 1) {}

    struct Size {
        std::size_t objects = 0;
        std::size_t height = 0;  // levels of nesting below the entry, itself included
    };

    // The objects of a list of entries or of one entry of a file whose ids `scope` holds.
    Size top(const JsonView& entries, const Scope& scope) {
        if (!entries.is_array()) return entry(entries, scope, 1);
        Size total;
        for (const JsonView e : entries.items()) {
            const Size s = entry(e, scope, 1);
            total.objects = std::min(cap_, total.objects + s.objects);
            total.height = std::max(total.height, s.height);
            if (total.objects >= cap_ || tooDeep) break;
        }
        return total;
    }

    Size templateFile(const std::string& name, const std::string& file, std::size_t depth) {
        if (auto it = templates_.find(name); it != templates_.end()) return it->second;
        if (!openTemplates_.insert(name).second) {
            cut_ = true;
            return {};  // a cycle: the builder reports it
        }
        // cut_ is cleared here to learn whether a loop was cut inside this template alone, and the
        // caller's value is merged back below. Without that, one loop elsewhere would stop this
        // size from being remembered.
        const bool outerCut = std::exchange(cut_, false);
        Size size;
        std::string error;
        // A template that cannot be loaded counts as nothing here; the builder asks for it again
        // and reports why.
        if (const JsonDocument* t = world_.templateDocument(name, error)) {
            // A deque, because the recursion below may add scopes while this reference is in use.
            scopes_.emplace_back();
            Scope& scope = scopes_.back();
            scope.file = file;
            scope.source = t->root();
            size = entry(t->root(), scope, depth);
        }
        openTemplates_.erase(name);
        // Remembering sizes keeps nested templates cheap: if each of ten templates holds two
        // instances of the next, each file is walked once although the objects double at every
        // step.
        if (!cut_) templates_.emplace(name, size);
        cut_ = cut_ || outerCut;
        return size;
    }

    bool tooDeep = false;

  private:
    Size entry(const JsonView& e, const Scope& scope, std::size_t depth) {
        // The top entry has depth 1, so 1000 levels pass and the next sets tooDeep, which ends the
        // count and makes refusal reject the load.
        if (depth > kMaxNesting) {
            tooDeep = true;
            return {};
        }
        if (!e.is_object() || tooDeep) return {};
        JsonView t, c;
        for (const JsonView::Member m : e.members()) {
            if (m.key == "template")
                t = m.value;
            else if (m.key == "children")
                c = m.value;
        }
        if (t.exists()) c = JsonView();
        // A plain entry without children: nothing to remember.
        if (!t.exists() && !c.is_array()) return {1, 1};
        if (auto it = entries_.find(e); it != entries_.end()) {
            // A remembered size was counted at another depth, so its lowest level is worked out
            // again: at depth 998 a height of 4 reaches 998 + 4 - 1 = 1001, which is too deep.
            if (depth + it->second.height - 1 > kMaxNesting) tooDeep = true;
            return it->second;
        }
        // open_ holds the entries on the way down to this one. Meeting one again means a {"ref"}
        // that leads back to an entry around it, which would otherwise recurse without end.
        if (!open_.insert(e).second) {
            cut_ = true;
            return {};  // a copy of itself: the builder reports it
        }
        const bool outerCut = std::exchange(cut_, false);
        Size size;
        if (t.exists()) {
            if (t.is_string()) {
                const std::string name(t.text());
                size = templateFile(
                    name, world_.settings().contentDir + "/templates/" + name + ".json", depth + 1);
            } else if (const JsonView ref = t.find("ref"); ref.is_string()) {
                if (const JsonView source = scope.findEntry(ref.text()); source.exists())
                    size = entry(source, scope, depth + 1);
            }
            // The instance is a level of its own, matching the depth + 1 above: an instance of a
            // template with one plain object has 1 object and height 2.
            ++size.height;
        } else {
            size.objects = 1;
            std::size_t below = 0;
            {
                for (const JsonView child : c.items()) {
                    const Size s = entry(child, scope, depth + 1);
                    size.objects = std::min(cap_, size.objects + s.objects);
                    below = std::max(below, s.height);
                    if (size.objects >= cap_ || tooDeep) break;
                }
            }
            size.height = below + 1;
        }
        open_.erase(e);
        if (!cut_) entries_.emplace(e, size);
        cut_ = cut_ || outerCut;
        return size;
    }

    World& world_;
    std::size_t cap_;
    // Set when a loop was cut below the entry being counted: what it makes then depends on the
    // entries open around it (the builder cuts the loop at the first one it meets again), so
    // its size is not remembered; the count stops at the cap either way.
    bool cut_ = false;
    std::unordered_map<JsonView, Size, ViewHash> entries_;
    std::unordered_set<JsonView, ViewHash> open_;
    std::unordered_map<std::string, Size> templates_;
    std::unordered_set<std::string> openTemplates_;
    std::deque<Scope> scopes_;
};

// Why a load that would make `size` must not go ahead, or "" when it may.
std::string refusal(const Expansion& e, const Expansion::Size& size, std::size_t limit) {
    // Depth is tested first, since the count stops early once tooDeep is set and size is then
    // incomplete.
    if (e.tooDeep)
        return "objects nest deeper than " + std::to_string(kMaxNesting) +
               " levels (template instances included)";
    if (size.objects > limit)
        return "makes more than " + std::to_string(limit) +
               " objects (templates expanded); the limit is the setting maxObjectsPerLoad";
    return "";
}

// A reference waiting for every object of the file. What few have is kept aside, so the many
// stay small.
struct Pending {
    std::string_view id;         // the "ref" text, in the document or the copy's value
    std::string_view component;  // the "component" text of a flat document's reference
    RefTarget target;            // where a flat document's reference goes...
    std::uint32_t assign = 0;    // ...or a copy's: 1 + its index in Builder::assigns
    std::uint32_t error = 0;     // why it cannot be read: 1 + its index in Builder::refErrors
    Place place;
    std::string path;
};

// The state of a component being copied, taken before any object of the copy exists.
struct Snapshot {
    const GameObject* source = nullptr;
    struct Part {
        const TypeInfo* type;
        bool enabled;
        std::vector<std::pair<const FieldInfo*, Json>> fields;
    };
    std::vector<Part> parts;
    std::vector<Snapshot> children;
};

// Encodes the whole tree into values before copyObject creates anything, so a copy placed under
// its own original does not become part of what is copied. Components no longer alive and
// destroyed children are left out.
Snapshot snapshot(const GameObject& o, const EncodeContext& ec) {
    Snapshot s;
    s.source = &o;
    for (auto& c : o.components()) {
        if (!c->life()->alive) continue;
        Snapshot::Part part{&c->type(), c->enabled(), {}};
        for (auto& f : c->type().fields) part.fields.emplace_back(&f, encodeField(f, *c, ec));
        s.parts.push_back(std::move(part));
    }
    for (Transform* child : o.transform().children())
        if (!child->gameObject().destroyed())
            s.children.push_back(snapshot(child->gameObject(), ec));
    return s;
}

// Levels of the live tree below `o`, itself included, without recursion.
std::size_t treeHeight(const GameObject& o) {
    std::size_t height = 0;
    // Uses a stack of its own because it runs before the depth is known to be within kMaxNesting;
    // snapshot and Builder::copy recurse and rely on this check.
    std::vector<std::pair<const Transform*, std::size_t>> stack{{&o.transform(), 1}};
    while (!stack.empty()) {
        auto [t, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (const Transform* child : t->children()) stack.emplace_back(child, level + 1);
    }
    return height;
}

// Holds hooks back while objects are built and restores the hold the caller had.
class LifecycleHold {
  public:
    // before_ is read in the initializer list, before the body sets the hold; the other way round
    // it would be true each time and nothing would be released.
    explicit LifecycleHold(World& w) : world_(w), before_(w.lifecycleHeld()) {
        w.holdLifecycle(true);
    }
    ~LifecycleHold() { world_.holdLifecycle(before_); }
    LifecycleHold(const LifecycleHold&) = delete;
    LifecycleHold& operator=(const LifecycleHold&) = delete;
    // Whether hooks may run once built: not when an outer caller (a check) keeps them held.
    bool releases() const { return !before_; }

  private:
    World& world_;
    bool before_;
};

class Builder;

// Reference fields wait here until every object of the file exists.
class BuildContext : public DecodeContext {
  public:
    explicit BuildContext(Builder& b) : builder_(b) {}
    // Copies come this way, with values from a Snapshot; documents go through flatReference. Both
    // queue a Pending for Builder::resolve.
    void reference(const Json& value, std::function<std::string(GameObject&)> assign) override;
    void flatReference(const RefRequest& ref, const RefTarget& target) override;
    void report(const std::string& path, const std::string& message) override;

  private:
    Builder& builder_;
};

class Builder {
  public:
    explicit Builder(World& w) : world(w) {}

    World& world;
    BuildContext cx{*this};
    // Swapped with std::exchange around the building of an object and put back afterwards. Pending
    // copies it, so an error found in resolve still names the object it belongs to.
    Place at;                                             // the object being built, for messages
    std::deque<Pending, PoolAllocator<Pending>> pending;  // never moved while it grows
    std::vector<std::function<std::string(GameObject&)>> assigns;
    std::vector<std::string> refErrors;
    bool serialRefs = false;                                     // copies refer by "@serial"
    // Filled by copy() for the whole tree before resolve() reads it.
    std::unordered_map<unsigned long long, GameObject*> copies;  // serial of a source -> its copy

    Scope& newScope(std::string file, const Scope* outer, JsonView source) {
        scopes_.emplace_back();
        Scope& s = scopes_.back();
        s.file = std::move(file);
        s.outer = outer;
        s.source = source;
        return s;
    }

    void problem(const Place& place, const std::string& message) {
        cx.errors.push_back(place.text() + ": " + message);
    }
    void fieldProblem(const std::string& field, const std::string& message) {
        cx.push(field);
        cx.error(message);
        cx.pop();
    }

    std::string templateFile(const std::string& name) const {
        return world.settings().contentDir + "/templates/" + name + ".json";
    }

    // One entry of a file: a plain object or a template instance. nullptr when it is malformed.
    GameObject* entry(const JsonView& e, Transform* parent, Scope& scope, std::size_t index) {
        if (!e.is_object()) {
            // The entry has no object to name, so the message gives the parent and the index: the
            // third child reads "children[2]: expected an object entry".
            Place where{&scope, parent ? &parent->gameObject() : nullptr, ""};
            problem(where, (parent ? "children[" : "objects[") + std::to_string(index) +
                               "]: expected an object entry, got " + jsonKind(e));
            return nullptr;
        }
        // building_ is the chain of entries from the top down to this one. A child of "a" written
        // as {"template": {"ref": "a"}} leads back to "a" and is stopped here instead of recursing
        // for ever.
        if (std::find(building_.begin(), building_.end(), e) != building_.end()) {
            problem({&scope, parent ? &parent->gameObject() : nullptr, ""},
                    "an object cannot contain a copy of itself");
            return nullptr;
        }
        building_.push_back(e);
        const EntryKeys keys = keysOf(e);
        GameObject* o = keys.templ.exists() ? instance(e, keys.templ, parent, scope)
                                            : plain(e, keys, parent, scope);
        building_.pop_back();
        return o;
    }

    // Builds the template file `name` as one object under `parent`.
    GameObject* templateRoot(const std::string& name, const JsonView& t, Transform* parent) {
        // A scope without an outer one: the ids of two instances of the same template do not
        // clash, as each instance gets its own table.
        Scope& ts = newScope(templateFile(name), nullptr, t);
        if (!t.is_object()) {
            problem({&ts, nullptr, ""}, "a template is one object entry, got " + jsonKind(t));
            return nullptr;
        }
        templates_.push_back(name);
        GameObject* root = entry(t, parent, ts, 0);
        templates_.pop_back();
        return root;
    }

    // A copy of a live object and everything below it.
    GameObject& copy(const Snapshot& s, Transform* parent, Scope& scope) {
        const GameObject& src = *s.source;
        GameObject& o = world.createObject(src.name(), parent);
        copies[src.serial()] = &o;
        const Place saved = std::exchange(at, Place{&scope, &o, {}});
        o.setTag(src.tag());
        o.setLayer(src.layer());
        o.setActive(src.activeSelf());
        o.transform().setLocalPosition(src.transform().localPosition());
        o.transform().setLocalRotation(src.transform().localRotation());
        o.transform().setLocalScale(src.transform().localScale());
        for (const auto& part : s.parts) {
            // Null when the component could not be added; that is reported already, and the rest
            // of the object is still copied.
            Component* c = addComponent(o, *part.type);
            if (!c) continue;
            c->setEnabled(part.enabled);
            for (const auto& [field, value] : part.fields) decodeField(*c, *field, value);
        }
        at = saved;
        for (const auto& child : s.children) copy(child, &o.transform(), scope);
        return o;
    }

    void resolve() {
        for (Pending& p : pending) {
            std::string error;
            GameObject* target = lookup(p, error);
            // A null target with an empty error is not a problem: the object a copy refers to may
            // be gone, and the field is then left as it is.
            if (target) {
                try {
                    // assign counts from 1, with 0 meaning a document's reference. The text that
                    // either way returns is the error, empty on success.
                    error = p.assign ? assigns[p.assign - 1](*target)
                                     : assignReference(p.target, p.component, *target);
                } catch (const std::exception& ex) {
                    error = ex.what();
                }
            }
            if (!error.empty())
                cx.errors.push_back(p.place.text() +
                                    (p.path.empty() ? "" : ": field '" + p.path + "'") + ": " +
                                    error);
        }
        pending.clear();
        assigns.clear();
        refErrors.clear();
    }

  private:
    // The keys an entry is built from, found in one walk (a document repeats no key).
    struct EntryKeys {
        JsonView templ, name, list, children;
        std::string_view id;
    };
    static EntryKeys keysOf(const JsonView& e) {
        EntryKeys k;
        for (const JsonView::Member m : e.members()) {
            if (m.key == "template")
                k.templ = m.value;
            else if (m.key == "name")
                k.name = m.value;
            else if (m.key == "components")
                k.list = m.value;
            else if (m.key == "children")
                k.children = m.value;
            else if (m.key == "id")
                k.id = m.value.text();
        }
        return k;
    }

    GameObject* plain(const JsonView& e, const EntryKeys& keys, Transform* parent, Scope& scope) {
        const JsonView name = keys.name, list = keys.list, children = keys.children;
        const std::string_view id = keys.id;
        // A missing name, or one of the wrong type, becomes "GameObject"; the object is made in
        // both cases so that its other keys are still read and checked.
        GameObject& o = world.createObject(
            name.is_string() ? std::string(name.text()) : std::string("GameObject"), parent);
        const Place saved = std::exchange(at, Place{&scope, &o, id});
        if (name.exists() && !name.is_string())
            fieldProblem("name", "expected a text, got " + jsonKind(name));
        // Runs before components(), so id, tag, layer and pose are set by the time a component is
        // added, whatever the order of keys in the file.
        for (const JsonView::Member m : e.members()) {
            if (m.key != "name" && m.key != "components" && m.key != "children" &&
                !property(m.key, m.value, o, scope))
                problem(at, "unknown key '" + std::string(m.key) + "'");
        }
        if (list.exists()) components(list, o);
        at = saved;
        if (children.exists() && !children.is_array()) {
            problem({&scope, &o, id}, "children: expected a list, got " + jsonKind(children));
        } else if (children.exists()) {
            std::size_t i = 0;
            // A malformed child gives null and is passed over; i still counts it, which keeps the
            // indexes in messages equal to positions in the file.
            for (const JsonView child : children.items()) entry(child, &o.transform(), scope, i++);
        }
        return &o;
    }

    GameObject* instance(const JsonView& e, const JsonView& t, Transform* parent, Scope& scope) {
        // No object exists yet: a problem names the instance's id, or only the file.
        const Place here{&scope, nullptr, idOf(e)};
        GameObject* root = nullptr;
        const JsonView ref = t.find("ref");
        if (t.is_string()) {
            const std::string name(t.text());
            // templates_ holds the template files open around this entry. With an instance of B in
            // template A and one of A in B, the second A is refused.
            if (std::find(templates_.begin(), templates_.end(), name) != templates_.end()) {
                problem(here, "template '" + name + "' contains an instance of itself");
                return nullptr;
            }
            std::string error;
            const JsonDocument* j = world.templateDocument(name, error);
            if (!j) {
                problem(here, "template '" + name + "': " + error);
                return nullptr;
            }
            root = templateRoot(name, j->root(), parent);
        } else if (ref.is_string()) {
            const std::string_view id = ref.text();
            // This is the entry as the file writes it, not the object built from it, so the source
            // may stand later in the file than its copy.
            const JsonView source = scope.findEntry(id);
            if (!source.exists()) {
                problem(here, "template: unknown id '" + std::string(id) + "'");
                return nullptr;
            }
            // The copy has ids of its own: references inside it point into the copy.
            root = entry(source, parent, newScope(scope.file, &scope, {}), 0);
        } else {
            problem(here,
                    "template: expected a template name or {\"ref\": id}, got " + jsonKind(t));
            return nullptr;
        }
        if (!root) return nullptr;
        // The entry's own keys override the template's.
        const Place saved = std::exchange(at, Place{&scope, root, idOf(e)});
        // Applied after the template's tree is built, so a "position" here replaces the one from
        // the template. The "id" goes to the scope of the file that holds the instance, not to the
        // template's, so references from outside can find the root.
        for (const JsonView::Member m : e.members()) {
            if (m.key == "template") continue;
            if (m.key == "name") {
                if (m.value.is_string())
                    root->setName(std::string(m.value.text()));
                else
                    fieldProblem("name", "expected a text, got " + jsonKind(m.value));
            } else if (!property(m.key, m.value, *root, scope)) {
                // "components" and "children" end up here as well: an instance can change the
                // root's own properties but not add to it.
                problem(at,
                        "key '" + std::string(m.key) + "' is not allowed on a template instance");
            }
        }
        at = saved;
        return root;
    }

    static std::string_view idOf(const JsonView& e) { return e.find("id").text(); }

    // id, tag, layer, active flag, local pose and keep, shared by plain entries and instances.
    // False when `key` is none of them.
    bool property(std::string_view key, const JsonView& v, GameObject& o, Scope& scope) {
        if (key == "id") {
            // An empty id is refused because Place takes an empty text to mean that there is none.
            if (!v.is_string() || v.text().empty()) {
                fieldProblem("id", "expected a non-empty text, got " + jsonKind(v));
            } else if (!scope.ids.add(v.text(), &o)) {
                problem(at, "duplicate id '" + std::string(v.text()) + "'");
            }
        } else if (key == "tag") {
            if (v.is_string())
                o.setTag(std::string(v.text()));
            else
                fieldProblem("tag", "expected a text, got " + jsonKind(v));
        } else if (key == "layer") {
            // The order of the tests matters: the cast to int is reached only with a value from 0
            // to 31, and converting a double outside the range of int is undefined.
            if (!integralNumber(v))
                fieldProblem("layer", "expected an integer, got " + jsonKind(v));
            else if (v.number() < 0 || v.number() > 31)
                fieldProblem("layer", "must be 0 to 31");
            else
                o.setLayer(static_cast<int>(v.number()));
        } else if (key == "active") {
            if (v.is_boolean())
                o.setActive(v.boolean());
            else
                fieldProblem("active", "expected a boolean, got " + jsonKind(v));
        } else if (key == "position" || key == "euler" || key == "scale") {
            vec3 p;
            // The error is already reported. Returning true says that the key is known; false
            // would add a second message about an unknown key.
            if (!vector(key, v, p)) return true;
            if (key == "position")
                o.transform().setLocalPosition(p);
            else if (key == "euler")
                o.transform().setLocalEulerAngles(p);
            else
                o.transform().setLocalScale(p);
        } else if (key == "keep") {
            // "keep": false is accepted and does nothing. Only a true value on a root reaches
            // world.keep; a parent passed in by the caller makes a top entry a child too.
            if (!v.is_boolean())
                fieldProblem("keep", "expected a boolean, got " + jsonKind(v));
            else if (v.boolean() && o.transform().parent())
                fieldProblem("keep", "only a root object is kept across loads");
            else if (v.boolean())
                world.keep(o);
        } else {
            return false;
        }
        return true;
    }

    bool vector(std::string_view key, const JsonView& v, vec3& out) {
        // Success is read from the number of errors, so after a bad value property() leaves the
        // object's transform untouched.
        const std::size_t before = cx.errors.size();
        cx.push(std::string(key));
        decodeValue(valueTypeOf<vec3>(), v, &out, cx);
        cx.pop();
        return cx.errors.size() == before;
    }

    void components(const JsonView& list, GameObject& o) {
        if (!list.is_array())
            return fieldProblem("components", "expected a list, got " + jsonKind(list));
        // Counts entries of any kind. The lambda takes the number before it goes up, so the
        // message for the third entry says components[2] even if the first two were malformed.
        std::size_t i = 0;
        for (const JsonView c : list.items()) {
            // Its place, for messages only.
            const auto where = [n = i++] { return "components[" + std::to_string(n) + "]"; };
            if (!c.is_object()) {
                fieldProblem(
                    where(),
                    "expected a component {\"type\", \"enabled\", \"fields\"}, got " + jsonKind(c));
                continue;
            }
            JsonView typeName, enabled, fields;
            bool unknownKeys = false;
            for (const JsonView::Member m : c.members()) {
                if (m.key == "type")
                    typeName = m.value;
                else if (m.key == "enabled")
                    enabled = m.value;
                else if (m.key == "fields")
                    fields = m.value;
                else
                    unknownKeys = true;
            }
            if (!typeName.is_string()) {
                fieldProblem(where() + ".type", !typeName.exists()
                                                    ? "missing"
                                                    : "expected a text, got " + jsonKind(typeName));
                continue;
            }
            const TypeInfo* type = Registry::instance().find(typeName.text());
            if (!type) {
                problem(at, "unknown component type '" + std::string(typeName.text()) + "'");
                continue;
            }
            if (unknownKeys)
                for (const JsonView::Member m : c.members())
                    if (!oneOf(m.key, kComponentKeys))
                        fieldProblem(where() + "." + std::string(m.key), "unknown key");
            Component* added = addComponent(o, *type);
            if (!added) continue;
            // Set before the fields, so an "enabled" inside "fields" is applied later and has the
            // last word.
            if (enabled.exists()) {
                if (enabled.is_boolean())
                    added->setEnabled(enabled.boolean());
                else
                    fieldProblem(where() + ".enabled",
                                 "expected a boolean, got " + jsonKind(enabled));
            }
            if (!fields.exists()) continue;
            if (!fields.is_object()) {
                fieldProblem(where() + ".fields", "expected an object, got " + jsonKind(fields));
                continue;
            }
            for (const JsonView::Member m : fields.members()) {
                // A declared field named "enabled" comes before the component's own flag. With no
                // such field and a value that is not a boolean, "enabled" is reported as unknown.
                if (const FieldInfo* f = type->findField(m.key)) {
                    decodeField(*added, *f, m.value);
                } else if (m.key == "enabled" && m.value.is_boolean()) {
                    // The component's own flag, for types that list it among their fields.
                    added->setEnabled(m.value.boolean());
                } else {
                    fieldProblem(std::string(m.key), "unknown field of " + type->name);
                }
            }
        }
    }

    Component* addComponent(GameObject& o, const TypeInfo& type) {
        // A component that cannot be added becomes a message and loading goes on; callers have to
        // test for null.
        try {
            return &o.addComponent(type);
        } catch (const std::exception& ex) {
            problem(at, "cannot add " + type.name + ": " + ex.what());
            return nullptr;
        }
    }

    template <class J>
    void decodeField(Component& c, const FieldInfo& f, const J& value) {
        // The exception is caught between push and pop, so the path is back to its former length
        // also when decoding throws; otherwise later messages would carry this field's name. J is
        // Json for a copy and JsonView for a document.
        cx.push(f.name);
        try {
            rescue::decodeField(f, c, value, cx);
        } catch (const std::exception& ex) {
            cx.error(ex.what());
        }
        cx.pop();
    }

    GameObject* lookup(const Pending& p, std::string& error) {
        if (p.error) {
            error = refErrors[p.error - 1];
            return nullptr;
        }
        const std::string_view id = p.id;
        // Only a copy reads "@12" as a serial; in a file it is an id like any other. If object 12
        // was copied, the reference goes to its copy, else to object 12 itself.
        if (serialRefs && id.size() > 1 && id[0] == '@') {
            const unsigned long long serial =
                std::strtoull(std::string(id.substr(1)).c_str(), nullptr, 10);
            if (auto it = copies.find(serial); it != copies.end()) return it->second;
            // An object outside the copied tree, or nothing when it has been destroyed since.
            return world.findBySerial(serial);
        }
        if (GameObject* o = p.place.scope->find(id)) return o;
        error = "unknown id '" + std::string(id) + "'";
        return nullptr;
    }

    std::deque<Scope> scopes_;            // stable addresses: pending references point here
    std::vector<JsonView> building_;      // entries under construction, to refuse self-copies
    std::vector<std::string> templates_;  // template files under construction
};

void BuildContext::flatReference(const RefRequest& ref, const RefTarget& target) {
    Builder& b = builder_;
    std::uint32_t error = 0;
    if (!ref.error.empty()) {
        b.refErrors.push_back(ref.error);
        error = static_cast<std::uint32_t>(b.refErrors.size());
    }
    b.pending.push_back({ref.id, ref.component, target, 0, error, b.at, path()});
}

void BuildContext::reference(const Json& value, std::function<std::string(GameObject&)> assign) {
    Builder& b = builder_;
    b.assigns.push_back(std::move(assign));
    // at and path() are copied now, since both will have moved on when resolve() runs. The size is
    // taken after the push, which gives 1 + the index.
    Pending p{{}, {}, {}, static_cast<std::uint32_t>(b.assigns.size()), 0, b.at, path()};
    std::string error;
    // end() stands for a value that is no object as well as for an object without "ref"; both get
    // the same message.
    const auto ref = value.is_object() ? value.find("ref") : value.end();
    if (ref == value.end())
        error = "expected a reference {\"ref\": id}, got " + jsonKind(value);
    else if (!ref->is_string())
        error = "expected an id text in \"ref\", got " + jsonKind(*ref);
    else
        p.id = ref->get_ref<const std::string&>();
    if (!error.empty()) {
        b.refErrors.push_back(std::move(error));
        p.error = static_cast<std::uint32_t>(b.refErrors.size());
    }
    b.pending.push_back(std::move(p));
}

void BuildContext::report(const std::string& path, const std::string& message) {
    errors.push_back(builder_.at.text() + (path.empty() ? "" : ": field '" + path + "'") + ": " +
                     message);
}

// Equal lines arise when one template with a problem is used several times; the first stays in its
// place.
std::vector<std::string> unique(std::vector<std::string> lines) {
    std::unordered_set<std::string> seen;
    std::erase_if(lines, [&](const std::string& l) { return !seen.insert(l).second; });
    return lines;
}

void logErrors(World& world, const std::vector<std::string>& errors) {
    for (const auto& e : errors) world.log(LogLevel::Error, e);
}

GameObject& copyObject(const GameObject& original, Transform* parent, const vec3* position,
                       const quat* rotation) {
    if (original.destroyed())
        throw MissingReference("cannot copy the destroyed object '" + original.name() + "'");
    World& world = original.world();
    if (treeHeight(original) > kMaxNesting)
        throw OutOfRange("cannot copy '" + original.name() + "': objects nest deeper than " +
                         std::to_string(kMaxNesting) + " levels");
    // Must live until resolve() has run, because a Pending may hold its id as a view into a text
    // stored here.
    const Snapshot s = snapshot(original, EncodeContext(EncodeContext::Mode::Serial));
    Builder b(world);
    b.serialRefs = true;
    Scope& scope = b.newScope("copy of '" + objectPath(original) + "'", nullptr, {});
    GameObject* copy = nullptr;
    bool release = false;
    {
        LifecycleHold hold(world);
        // Saved in a variable because the hold must end before bringToLife runs the hooks below.
        release = hold.releases();
        copy = &b.copy(s, parent, scope);
        // The given pose replaces the copied local one after the parent is set and before a hook
        // can see the object.
        if (position) copy->transform().setPosition(*position);
        if (rotation) copy->transform().setRotation(*rotation);
        b.resolve();
    }
    // Problems are logged and do not fail the copy; the caller gets the object either way.
    logErrors(world, unique(std::move(b.cx.errors)));
    if (release) world.bringToLife(*copy);
    return *copy;
}

}  // namespace

BuildResult buildObjects(World& world, const Json& objects, const std::string& file,
                         Transform* parent) {
    // Lives until the call returns, which is long enough: the ids in the result are copied into
    // strings of their own.
    const JsonDocument doc = toDocument(objects);
    return buildObjects(world, doc.root(), file, parent);
}

BuildResult buildObjects(World& world, const JsonView& objects, const std::string& file,
                         Transform* parent) {
    BuildResult result;
    Builder b(world);
    Scope& top = b.newScope(file, nullptr, objects);
    {
        // Counted before any object of the load exists, so a refusal returns one error and no
        // roots.
        const std::size_t limit = world.settings().maxObjectsPerLoad;
        Expansion expansion(world, limit);
        const Expansion::Size size = expansion.top(objects, top);
        const std::string why = refusal(expansion, size, limit);
        if (!why.empty()) {
            result.errors.push_back(file + ": " + why);
            return result;
        }
        top.ids.reserve(size.objects);
        world.reserveObjects(size.objects);
    }
    bool release = false;
    {
        LifecycleHold hold(world);
        release = hold.releases();
        // An exception ends the building with one more error; roots finished by then stay in the
        // result and can still be brought to life.
        try {
            if (objects.is_array()) {
                result.roots.reserve(objects.size());
                std::size_t i = 0;
                for (const JsonView e : objects.items())
                    if (GameObject* o = b.entry(e, parent, top, i++)) result.roots.push_back(o);
            } else if (objects.is_object()) {
                if (GameObject* o = b.entry(objects, parent, top, 0)) result.roots.push_back(o);
            } else {
                b.problem({&top, nullptr, ""},
                          "expected a list of objects, got " + jsonKind(objects));
            }
            b.resolve();
        } catch (const std::exception& ex) {
            b.cx.errors.push_back(file + ": " + ex.what());
        }
    }
    // Publishes the ids of the file itself; those inside template instances and {"ref"} copies sit
    // in scopes of their own.
    result.ids.reserve(top.ids.size());
    for (const IdTable::Entry& e : top.ids.entries())
        result.ids.emplace(std::string(e.id), Ref<GameObject>(e.object));
    result.errors = unique(std::move(b.cx.errors));
    // Reached after the hold has ended. release is false when the caller held the lifecycle, as
    // checkSceneFile does, and the objects then stay without their hooks.
    if (release) world.bringToLife(result.roots);
    return result;
}

GameObject* instantiate(std::string_view templateName, Transform* parent) {
    World& world = World::current();
    const std::string name(templateName);
    std::string error;
    const JsonDocument* t = world.templateDocument(name, error);
    if (!t) {
        world.log(LogLevel::Error, error.empty() ? "no template '" + name + "'" : error);
        return nullptr;
    }
    Builder b(world);
    {
        const std::size_t limit = world.settings().maxObjectsPerLoad;
        Expansion expansion(world, limit);
        const auto size = expansion.templateFile(name, b.templateFile(name), 1);
        if (const std::string why = refusal(expansion, size, limit); !why.empty()) {
            world.log(LogLevel::Error, b.templateFile(name) + ": " + why);
            return nullptr;
        }
    }
    GameObject* root = nullptr;
    bool release = false;
    {
        LifecycleHold hold(world);
        release = hold.releases();
        try {
            root = b.templateRoot(name, t->root(), parent);
            b.resolve();
        } catch (const std::exception& ex) {
            b.cx.errors.push_back(b.templateFile(name) + ": " + ex.what());
        }
    }
    logErrors(world, unique(std::move(b.cx.errors)));
    // root is null when building failed, and bringToLife must get neither that nor an object
    // destroyed in the meantime.
    if (release && root && !root->destroyed()) world.bringToLife(*root);
    return root;
}

GameObject& instantiate(const GameObject& original, Transform* parent) {
    // Null for both keeps the local pose of the original, so under another parent the copy stands
    // relative to that parent.
    return copyObject(original, parent, nullptr, nullptr);
}

GameObject& instantiate(const GameObject& original, vec3 position, quat rotation,
                        Transform* parent) {
    return copyObject(original, parent, &position, &rotation);
}

}  // namespace rescue
