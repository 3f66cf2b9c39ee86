/*
 * Converts between JSON and typed field memory, steered by the kind of each ValueType. Decoding
 * starts at decodeValue or decodeField, passes through decodeAny and calls itself again for lists,
 * maps, records and templates, while the DecodeContext tracks the current path and collects
 * errors. The decoders are templates over two JSON forms, Json and JsonView, bridged by small
 * overloaded readers. References are not resolved here: they go to the context, which gets either
 * a closure or a RefTarget to finish later through assignReference. Encoding follows the same
 * kinds in reverse, and a bad value is reported through the context so that its siblings are still
 * decoded.
 */
#include "runtime/codec.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>

#include "platform/binding.h"
#include "platform/object.h"
#include "runtime/json_input.h"

namespace rescue {

// Values of kind Binding leave the generic code through these functions. The two assign functions
// finish a binding's references once their object is known, and assignReference chooses between
// them.
void decodeBinding(const Json& j, Binding& out, DecodeContext& cx);
void decodeBinding(const JsonView& j, Binding& out, DecodeContext& cx);
Json encodeBinding(const Binding& b, const EncodeContext& cx);
std::string assignBindingTarget(Binding& b, GameObject& o);
std::string assignBindingArg(Binding& b, GameObject& o);

// Walks the members once, so if a key is repeated the last one counts. A component that is not a
// text is ignored and leaves r.component empty, which componentFor takes as any component of the
// field's type.
RefRequest flatRequest(const JsonView& j) {
    RefRequest r;
    JsonView ref, component;
    for (const JsonView::Member m : j.members()) {
        if (m.key == "ref")
            ref = m.value;
        else if (m.key == "component")
            component = m.value;
    }
    if (!ref.exists())
        r.error = "expected a reference {\"ref\": id}, got " + jsonKind(j);
    else if (!ref.is_string())
        r.error = "expected an id text in \"ref\", got " + jsonKind(ref);
    else
        r.id = ref.text();
    if (component.is_string()) r.component = component.text();
    return r;
}

// --- contexts -----------------------------------------------------------------------------

std::string DecodeContext::path() const {
    // Segments are joined with dots, except that a list index attaches directly to what precedes
    // it: "items", "[2]", "name" gives items[2].name.
    std::string p;
    for (const auto& s : path_) {
        if (!p.empty() && s.front() != '[') p += '.';
        p += s;
    }
    return p;
}

void DecodeContext::error(const std::string& message) { report(path(), message); }

// With an empty path the message stands alone; otherwise it reads like: field 'items[2].name':
// unknown field.
void DecodeContext::report(const std::string& path, const std::string& message) {
    errors.push_back(path.empty() ? message : "field '" + path + "': " + message);
}

void DecodeContext::flatReference(const RefRequest&, const RefTarget&) {
    error("references cannot be read here");
}

namespace {

std::string kindText(Json::value_t type) {
    switch (type) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unknown value";
    }
}

// The same reads of nlohmann's values and of flat views, for the decoders below.
bool asBool(const Json& j) { return j.get<bool>(); }
bool asBool(const JsonView& j) { return j.boolean(); }
double asDouble(const Json& j) { return j.get<double>(); }
double asDouble(const JsonView& j) { return j.number(); }
float asFloat(const Json& j) { return j.get<float>(); }
float asFloat(const JsonView& j) { return static_cast<float>(j.number()); }
// The view points into the string held by `j`, so it must not outlive that value. get_ref throws
// when `j` is not a string, which is why callers test is_string first.
std::string_view asText(const Json& j) { return j.get_ref<const std::string&>(); }
std::string_view asText(const JsonView& j) { return j.text(); }
std::int64_t asInt64(const Json& j) { return j.get<std::int64_t>(); }
std::int64_t asInt64(const JsonView& j) { return j.integer(); }
std::uint64_t asUint64(const Json& j) { return j.get<std::uint64_t>(); }
std::uint64_t asUint64(const JsonView& j) { return j.uinteger(); }
std::string dumped(const Json& j) { return j.dump(); }
std::string dumped(const JsonView& j) { return j.toJson().dump(); }
// Null when `j` is not an object or lacks the key. The pointer refers into `j`.
const Json* member(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
// An optional rather than a bare view, so that template code can test and dereference the result
// just as it does the pointer from the Json overload.
std::optional<JsonView> member(const JsonView& j, std::string_view key) {
    JsonView m = j.find(key);
    if (!m.exists()) return std::nullopt;
    return m;
}
const Json& itemsOf(const Json& j) { return j; }
JsonView::Items itemsOf(const JsonView& j) { return j.items(); }
template <class F>
void eachMember(const Json& j, F&& f) {
    for (auto it = j.begin(); it != j.end(); ++it) f(std::string_view(it.key()), it.value());
}
template <class F>
void eachMember(const JsonView& j, F&& f) {
    for (const JsonView::Member m : j.members()) f(m.key, m.value);
}

// Checks only for a missing fraction, not for size: 4.0 passes and 4.5 does not, but 1e300 passes
// too. The size is left to wholeNumber, so such a value is reported as out of range and not as the
// wrong kind.
template <class J>
bool integralNumberOf(const J& j) {
    if (j.is_number_integer()) return true;
    if (!j.is_number_float()) return false;
    const double d = asDouble(j);
    return std::floor(d) == d;
}

}  // namespace

std::string jsonKind(const Json& j) { return kindText(j.type()); }
std::string jsonKind(const JsonView& j) { return kindText(j.type()); }
bool integralNumber(const Json& j) { return integralNumberOf(j); }
bool integralNumber(const JsonView& j) { return integralNumberOf(j); }

namespace {

// The whole number in `j`, when it is one that 64 bits hold.
template <class J>
std::optional<long long> wholeNumber(const J& j) {
    // Unsigned has to be tested first, because nlohmann's is_number_integer is also true for
    // unsigned values. One above the signed maximum would otherwise be read as a signed number;
    // here it falls through to nullopt.
    if (j.is_number_unsigned()) {
        const auto v = asUint64(j);
        if (std::in_range<long long>(v)) return static_cast<long long>(v);
    } else if (j.is_number_integer()) {
        return asInt64(j);
    } else if (j.is_number_float()) {
        const double d = asDouble(j);
        // The bounds lie just inside the signed 64-bit limits of about 9.223e18, so the cast is
        // always defined. NaN fails the comparisons. 3.0 gives 3, while 2.5 and 1e19 give nullopt.
        if (d >= -9.2e18 && d <= 9.2e18 && std::floor(d) == d) return static_cast<long long>(d);
    }
    return std::nullopt;
}

// Finds the component of `object` that a reference of `type` names (`wanted`: the component's
// type name, or any of the field's type when empty); sets `error` when none fits.
Component* componentFor(const ValueType& type, GameObject& object, std::string_view wanted,
                        std::string& error) {
    // The first fit in the object's component order wins, so with two matching components the
    // later one cannot be reached. Components no longer alive are skipped even if their type fits.
    for (auto& c : object.components()) {
        if (!c->life()->alive) continue;
        if (type.fits(*c) && (wanted.empty() || c->typeName() == wanted)) return c.get();
    }
    const std::string name =
        wanted.empty() ? detail::componentTypeName(*type.componentType) : std::string(wanted);
    error = "object '" + object.name() + "' has no component " +
            (name.empty() ? "of the field's type" : name);
    return nullptr;
}

// Only a type that targets a component needs the search; for other targets the object alone is
// assigned and `component` is ignored. On failure `out` keeps its old value and the reason is
// returned.
std::string assignValue(const ValueType& t, void* out, std::string_view component, GameObject& o) {
    if (t.target != ValueType::Target::Component) {
        t.assign(out, &o, nullptr);
        return "";
    }
    std::string error;
    Component* c = componentFor(t, o, component, error);
    if (!c) return error;
    t.assign(out, &o, c);
    return "";
}

template <class J>
void decodeVector(int n, const J& j, float* out, DecodeContext& cx) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n))
        return cx.error("expected " + std::to_string(n) + " numbers, got " + jsonKind(j));
    // Numbers are gathered here first, so that [1, 2, "x"] leaves `out` untouched instead of half
    // written. The buffer limits `n` to 4.
    float v[4];
    int i = 0;
    for (const auto& e : itemsOf(j)) {
        if (!e.is_number()) return cx.error("expected numbers in the vector");
        v[i++] = asFloat(e);
    }
    for (i = 0; i < n; ++i) out[i] = v[i];
}

Json encodeVector(int n, const float* v) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

template <class J>
void decodeInteger(const ValueType& type, const J& j, void* out, DecodeContext& cx) {
    // Two different messages can result: 2.5 or a text is not an integer at all, while a whole
    // number that wholeNumber or the field's own fromInteger refuses is out of range.
    if (!integralNumber(j)) return cx.error("expected an integer, got " + jsonKind(j));
    const std::optional<long long> v = wholeNumber(j);
    if (!v || !type.fromInteger(out, *v))
        return cx.error("integer " + dumped(j) + " is out of range");
}

template <class J>
void decodeEnumeration(const ValueType& type, const J& j, void* out, DecodeContext& cx) {
    const EnumInfo* e = type.enumInfo();
    // Numbers are accepted without looking for a matching name, since encodeValue writes the bare
    // number when a value has none. Texts must match a name in the EnumInfo.
    if (integralNumber(j)) {
        const std::optional<long long> v = wholeNumber(j);
        if (!v || !type.fromInteger(out, *v))
            cx.error("value " + dumped(j) + " of " + type.name() + " is out of range");
        return;
    }
    if (j.is_string() && e) {
        if (const long long* v = e->valueOf(asText(j))) {
            type.fromInteger(out, *v);
            return;
        }
        return cx.error("'" + std::string(asText(j)) + "' is not a value of " + e->name);
    }
    cx.error("expected a value of " + type.name() + ", got " + jsonKind(j));
}

void decodeReference(const ValueType& type, const Json& j, void* out, DecodeContext& cx) {
    // Null clears the reference at once and never reaches the context.
    if (j.is_null()) {
        type.assign(out, nullptr, nullptr);
        return;
    }
    if (!j.is_string() && !(j.is_object() && j.contains("ref")))
        return cx.error("expected a reference {\"ref\": id}, got " + jsonKind(j));
    const ValueType* t = &type;
    std::string component;
    // The contains test must come before the indexing: operator[] on a const Json requires the key
    // to exist.
    if (j.is_object() && j.contains("component") && j["component"].is_string())
        component = j["component"].get<std::string>();
    // The closure keeps raw pointers to the type and to `out`, so both must still be there when
    // the context calls it. The component name is moved in and owned by the closure.
    cx.reference(j, [t, out, component = std::move(component)](GameObject& o) {
        return assignValue(*t, out, component, o);
    });
}

void decodeReference(const ValueType& type, const JsonView& j, void* out, DecodeContext& cx) {
    if (j.is_null()) {
        type.assign(out, nullptr, nullptr);
        return;
    }
    const JsonView ref = j.find("ref");
    if (!j.is_string() && !ref.exists())
        return cx.error("expected a reference {\"ref\": id}, got " + jsonKind(j));
    // Does the work of the closure in the Json overload with plain data: assignReference later
    // takes the type and `out` from the RefTarget and reaches the same assignValue.
    cx.flatReference(flatRequest(j), {RefTarget::Kind::Value, &type, out});
}

// {"template": NAME} names a template file; anything else is the object form, a reference.
template <class J>
void decodeTemplate(const ValueType& type, const J& j, void* out, DecodeContext& cx) {
    // A template value has two parts, a name and an object reference, and each branch below resets
    // the one it does not fill.
    std::string& name = *type.templateName(out);
    void* object = type.at(out, 0);
    // The second arm is an empty result of whatever type member returns, a null pointer or an
    // empty optional, so values that are not objects go on to the reference form.
    if (const auto t = j.is_object() ? member(j, "template") : decltype(member(j, "")){}) {
        if (!t->is_string()) return cx.error("expected a template name, got " + jsonKind(*t));
        if (asText(*t).empty()) return cx.error("expected a template name, got \"\"");
        name = asText(*t);
        type.element().assign(object, nullptr, nullptr);
        return;
    }
    // Cleared before the reference is decoded because encodeValue prefers a name that is not
    // empty; an old one would hide the new object.
    name.clear();
    decodeValue(type.element(), j, object, cx);
}

// Declared ahead because decodeAny needs it for records, while its definition leads back to
// decodeAny through decodeFieldOf.
template <class J>
void decodeFieldsOf(const std::vector<FieldInfo>& fields, const J& j, void* owner,
                    DecodeContext& cx, const char* what);

template <class J>
void decodeAny(const ValueType& type, const J& j, void* out, DecodeContext& cx) {
    using K = ValueType::Kind;
    // Each case checks the JSON kind before reading, since the as... readers expect a matching
    // value. A mismatch adds an error and returns.
    switch (type.kind) {
        case K::Boolean:
            if (!j.is_boolean()) return cx.error("expected a boolean, got " + jsonKind(j));
            *static_cast<bool*>(out) = asBool(j);
            return;
        case K::Integer:
            return decodeInteger(type, j, out, cx);
        case K::Number:
            if (!j.is_number()) return cx.error("expected a number, got " + jsonKind(j));
            type.fromNumber(out, asDouble(j));
            return;
        case K::Text:
            if (!j.is_string()) return cx.error("expected a text, got " + jsonKind(j));
            *static_cast<std::string*>(out) = asText(j);
            return;
        case K::Vector:
            return decodeVector(type.components, j, type.floats(out), cx);
        case K::Rotation: {
            vec3 e{0};
            // decodeVector reports failure only through the context, so the error count is
            // compared before and after. Without that check a bad value would overwrite the
            // rotation with one made from zero angles.
            const auto before = cx.errors.size();
            decodeVector(3, j, &e.x, cx);
            if (cx.errors.size() == before) *static_cast<quat*>(out) = eulerToQuat(e);
            return;
        }
        case K::Colour: {
            if (!j.is_array() || (j.size() != 3 && j.size() != 4))
                return cx.error("expected a colour [r, g, b] or [r, g, b, a], got " + jsonKind(j));
            // Alpha starts at 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1). The target is written only
            // after every entry has proved to be a number.
            float c[4] = {0, 0, 0, 1};
            int i = 0;
            for (const auto& e : itemsOf(j)) {
                if (!e.is_number()) return cx.error("expected numbers in the colour");
                c[i++] = asFloat(e);
            }
            *static_cast<Color*>(out) = {c[0], c[1], c[2], c[3]};
            return;
        }
        case K::Enumeration:
            return decodeEnumeration(type, j, out, cx);
        case K::List: {
            if (!j.is_array()) return cx.error("expected a list, got " + jsonKind(j));
            const ValueType& element = type.element();
            // The list gets its final size before any element address is taken, because reference
            // elements pass their address on to the context.
            type.resize(out, j.size());
            std::size_t i = 0;
            for (const auto& e : itemsOf(j)) {
                // Gives errors inside the element a path such as points[2]. Each push needs its
                // pop, or every later path would carry the stale segment; a failed element does
                // not stop the loop.
                cx.push("[" + std::to_string(i) + "]");
                decodeValue(element, e, type.at(out, i), cx);
                cx.pop();
                ++i;
            }
            return;
        }
        case K::Map: {
            // Decoding replaces the whole map.
            if (!j.is_object()) return cx.error("expected an object of names, got " + jsonKind(j));
            const ValueType& element = type.element();
            type.clear(out);
            eachMember(j, [&](std::string_view key, const auto& value) {
                const std::string name(key);
                cx.push(name);
                // insert runs before decodeValue, so the key is in the map even when its value
                // turns out to be wrong.
                decodeValue(element, value, type.insert(out, name), cx);
                cx.pop();
            });
            return;
        }
        case K::Record:
            return decodeFieldsOf(type.fields(), j, out, cx, "a record");
        case K::Reference:
            return decodeReference(type, j, out, cx);
        case K::Binding:
            return decodeBinding(j, *static_cast<Binding*>(out), cx);
        case K::Template:
            return decodeTemplate(type, j, out, cx);
    }
}

}  // namespace

// --- values -------------------------------------------------------------------------------

void decodeValue(const ValueType& type, const Json& j, void* out, DecodeContext& cx) {
    decodeAny(type, j, out, cx);
}

void decodeValue(const ValueType& type, const JsonView& j, void* out, DecodeContext& cx) {
    decodeAny(type, j, out, cx);
}

// Writes forms that decodeAny accepts for the same kind. The const_casts are there because the
// type's accessors take mutable pointers, although the value is only read here.
Json encodeValue(const ValueType& type, const void* value, const EncodeContext& cx) {
    using K = ValueType::Kind;
    switch (type.kind) {
        case K::Boolean:
            return *static_cast<const bool*>(value);
        case K::Integer:
            return type.toInteger(value);
        case K::Number:
            return type.toNumber(value);
        case K::Text:
            return *static_cast<const std::string*>(value);
        case K::Vector:
            return encodeVector(type.components, type.floats(const_cast<void*>(value)));
        case K::Rotation: {
            const vec3 e = quatToEuler(*static_cast<const quat*>(value));
            // Passes the three angles as consecutive floats starting at x, the same layout the
            // decoder fills.
            return encodeVector(3, &e.x);
        }
        case K::Colour: {
            const Color& c = *static_cast<const Color*>(value);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case K::Enumeration: {
            // Writes the name if the value has one, otherwise the number; decodeEnumeration reads
            // both.
            const long long v = type.toInteger(value);
            if (const EnumInfo* e = type.enumInfo())
                if (const std::string* n = e->nameOf(v)) return *n;
            return v;
        }
        case K::List: {
            Json a = Json::array();
            const ValueType& element = type.element();
            const std::size_t n = type.size(value);
            for (std::size_t i = 0; i < n; ++i)
                a.push_back(encodeValue(element, type.at(const_cast<void*>(value), i), cx));
            return a;
        }
        case K::Map: {
            Json o = Json::object();
            const ValueType& element = type.element();
            type.visit(value, [&](const std::string& key, const void* v) {
                o[key] = encodeValue(element, v, cx);
            });
            return o;
        }
        case K::Record: {
            Json j = Json::object();
            for (const FieldInfo& f : type.fields()) j[f.name] = encodeField(f, value, cx);
            return j;
        }
        case K::Reference: {
            GameObject* o = type.object(value);
            // An unset reference becomes JSON null, which decodeReference turns back into an unset
            // one.
            if (!o) return nullptr;
            return cx.reference(o, type.component(value));
        }
        case K::Binding:
            return encodeBinding(*static_cast<const Binding*>(value), cx);
        case K::Template: {
            void* p = const_cast<void*>(value);
            // A name takes priority over the object part, matching decodeTemplate, which leaves
            // the name empty for the object form.
            if (const std::string& name = *type.templateName(p); !name.empty())
                return Json{{"template", name}};
            return encodeValue(type.element(), type.at(p, 0), cx);
        }
    }
    return nullptr;
}

// --- fields -------------------------------------------------------------------------------

namespace {

template <class J>
void decodeFieldOf(const FieldInfo& field, void* owner, const J& j, DecodeContext& cx) {
    // A field with an address is decoded in place, so the parts of a record or list read before an
    // error stay changed. Properties below are all or nothing.
    if (field.address) return decodeValue(*field.type, j, field.address(owner), cx);
    // A property: decode over its current value, set it only when the whole value was read.
    void* value = field.type->make();
    // Starting from the current value matters for records: members absent from the JSON keep what
    // the property holds now instead of falling back to defaults.
    field.read(owner, value);
    const auto before = cx.errors.size();
    decodeValue(*field.type, j, value, cx);
    // Compares counts rather than testing for emptiness, because earlier fields may already have
    // left errors in the same context.
    if (cx.errors.size() == before) field.write(owner, value);
    field.type->destroy(value);
}

template <class J>
void decodeFieldsOf(const std::vector<FieldInfo>& fields, const J& j, void* owner,
                    DecodeContext& cx, const char* what) {
    if (!j.is_object()) return cx.error(std::string("expected ") + what + " (a JSON object)");
    // Driven by the JSON members, not by the field list, which is why absent fields are left alone
    // and unknown names can be reported. One bad member does not prevent the others from being
    // read.
    eachMember(j, [&](std::string_view key, const auto& value) {
        const FieldInfo* f = nullptr;
        for (const FieldInfo& candidate : fields)
            if (candidate.name == key) f = &candidate;
        cx.push(std::string(key));
        if (f)
            decodeFieldOf(*f, owner, value, cx);
        else
            cx.error("unknown field");
        cx.pop();
    });
}

}  // namespace

void decodeField(const FieldInfo& field, void* owner, const Json& j, DecodeContext& cx) {
    decodeFieldOf(field, owner, j, cx);
}

Json encodeField(const FieldInfo& field, const void* owner, const EncodeContext& cx) {
    // A stored field is encoded straight from its address. A property is first read into a
    // temporary made by its type, which must be destroyed again after encoding.
    if (field.address) return encodeValue(*field.type, field.address(const_cast<void*>(owner)), cx);
    void* value = field.type->make();
    field.read(owner, value);
    Json j = encodeValue(*field.type, value, cx);
    field.type->destroy(value);
    return j;
}

// FieldInfo works on the component's own type, so the base reference is first converted with self;
// passing &owner could give a different address.
void decodeField(const FieldInfo& field, Component& owner, const Json& j, DecodeContext& cx) {
    decodeFieldOf(field, owner.type().self(owner), j, cx);
}

void decodeField(const FieldInfo& field, Component& owner, const JsonView& j, DecodeContext& cx) {
    decodeFieldOf(field, owner.type().self(owner), j, cx);
}

Json encodeField(const FieldInfo& field, const Component& owner, const EncodeContext& cx) {
    auto& c = const_cast<Component&>(owner);
    return encodeField(field, static_cast<const void*>(c.type().self(c)), cx);
}

bool addJsonRoot(std::string name, JsonRoot root) {
    // Roots live for the whole program, like the registry that points at them.
    static std::deque<JsonRoot> kept;
    // A deque keeps its existing elements in place on push_back, so the pointers already handed to
    // the registry stay valid. A vector could move them when it grows.
    kept.push_back(std::move(root));
    Registry::instance().addRoot(std::move(name), {nullptr, {}, &kept.back()});
    return true;
}

Json readRoot(const Registry::Root& root, const EncodeContext& cx) {
    // The cast relies on runtimeRoot pointing at a JsonRoot, as addJsonRoot stores it. Roots
    // without one are encoded from their instance through their value type.
    if (root.runtimeRoot) return static_cast<const JsonRoot*>(root.runtimeRoot)->get(cx);
    return encodeValue(*root.type, root.instance(), cx);
}

void writeRoot(const Registry::Root& root, const Json& j, DecodeContext& cx) {
    // A runtime root gets the JSON whole and does its own checking in `set`; other roots are
    // decoded in place, with the partial updates that allows.
    if (root.runtimeRoot) return static_cast<const JsonRoot*>(root.runtimeRoot)->set(j, cx);
    decodeValue(*root.type, j, root.instance(), cx);
}

void decodeFields(const std::vector<FieldInfo>& fields, const Json& j, void* owner,
                  DecodeContext& cx, const char* what) {
    decodeFieldsOf(fields, j, owner, cx, what);
}

// The second half of a flat reference, run once the object is known. `component` matters only for
// Kind::Value; for the binding kinds `out` must point at a Binding, and `type` is not used.
std::string assignReference(const RefTarget& target, std::string_view component,
                            GameObject& object) {
    switch (target.kind) {
        case RefTarget::Kind::Value:
            return assignValue(*target.type, target.out, component, object);
        case RefTarget::Kind::BindingTarget:
            return assignBindingTarget(*static_cast<Binding*>(target.out), object);
        case RefTarget::Kind::BindingArg:
            return assignBindingArg(*static_cast<Binding*>(target.out), object);
    }
    return "";
}

}  // namespace rescue
