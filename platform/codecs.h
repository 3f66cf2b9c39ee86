/*
 * Converts field values to and from JSON with one Codec specialisation per kind of type, and turns
 * the arguments of bound calls into parameter types with ArgOf. The codecs for lists and maps hand
 * each element to the codec of its own type, so nested values follow the nesting of the C++ types.
 * A decoder that meets an unfit value adds an error to the DecodeContext and returns, while ArgOf
 * throws ArgumentError. A reference cannot be filled from the JSON alone, so its codec gives the
 * context a callback that sets the field once it is handed the object.
 */
#pragma once
// How each kind of field value is read from and written to JSON, and how bound-method arguments
// convert to parameters.
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "platform/object.h"
#include "platform/reflect.h"

namespace rescue {

namespace detail {
std::string jsonKind(const Json& j);
bool integralNumber(const Json& j);
// A whole double that T holds: no undefined conversion for huge or fractional numbers.
template <class T>
bool doubleFits(double d) {
    // The bound is a power of two, which a double holds exactly; the largest 64-bit integer would
    // be rounded up. For a signed 32-bit T it is 2^31, so 2147483647 fits and 2147483648 does not,
    // while -2147483648 still does.
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    // Also turns away NaN, which is unequal even to itself. Infinities get past this line and fail
    // the range test below.
    if (std::floor(d) != d) return false;
    return std::is_signed_v<T> ? d >= -limit && d < limit : d >= 0 && d < limit;
}
// The whole number in `j` as T, when it is one and T holds it.
template <class T>
std::optional<T> wholeNumber(const Json& j) {
    // Asked first because the JSON library also counts unsigned numbers as integers: in the branch
    // below, a value above the signed 64-bit maximum would be read as a wrong, negative one.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (std::in_range<T>(v)) return static_cast<T>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        // The comparison respects sign, so -1 for an unsigned T yields nothing instead of a huge
        // number.
        if (std::in_range<T>(v)) return static_cast<T>(v);
    } else if (j.is_number_float() && doubleFits<T>(j.get<double>())) {
        // A number written as 3.0 is taken as 3; 3.5 fails doubleFits and ends as nullopt.
        return static_cast<T>(j.get<double>());
    }
    return std::nullopt;
}
// T's registered name, or "" for a base class such as Collider that is not registered itself.
template <class T>
std::string componentTypeName() {
    // Looks up exactly T, so a registered class derived from T does not lend its name here.
    const TypeInfo* t = Registry::instance().find(std::type_index(typeid(T)));
    return t ? t->name : "";
}
// Finds the component of `object` that a reference to T names; sets `error` when none fits.
template <class T>
T* componentFor(GameObject& object, const Json& refJson, std::string& error) {
    // Stays empty when the reference is a plain path or names no component; then the first live
    // component that is a T will do.
    std::string wanted;
    if (refJson.is_object() && refJson.contains("component") && refJson["component"].is_string())
        wanted = refJson["component"].get<std::string>();
    for (auto& c : object.components()) {
        // A destroyed component can still be in the list, and a reference must not be bound to it.
        if (!c->life()->alive) continue;
        auto* t = dynamic_cast<T*>(c.get());
        // The cast lets a field of a base type take any derived component, but a name given in the
        // JSON must equal the component's own type name. Both have to hold, so naming a type that
        // is not a T finds nothing.
        if (t && (wanted.empty() || c->typeName() == wanted)) return t;
    }
    // The message names the type the JSON asked for, else the field's type, else falls back to a
    // general phrase when that type has no registered name.
    const std::string type = wanted.empty() ? componentTypeName<T>() : wanted;
    error = "object '" + object.name() + "' has no component " +
            (type.empty() ? "of the field's type" : type);
    return nullptr;
}
}  // namespace detail

template <>
struct Codec<bool> {
    static std::string name() { return "boolean"; }
    static void decode(const Json& j, bool& out, DecodeContext& cx) {
        // Numbers are not read as booleans: 0 and 1 are errors, and the field keeps its value.
        if (!j.is_boolean()) return cx.error("expected a boolean, got " + detail::jsonKind(j));
        out = j.get<bool>();
    }
    static Json encode(bool v, const EncodeContext&) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string name() { return "integer"; }
    static void decode(const Json& j, T& out, DecodeContext& cx) {
        // The kind is checked apart from the range so that each gets its own message: a text is
        // "expected an integer", while 300 for an 8-bit field is "out of range". Neither changes
        // the field.
        if (!detail::integralNumber(j))
            return cx.error("expected an integer, got " + detail::jsonKind(j));
        const std::optional<T> v = detail::wholeNumber<T>(j);
        if (!v) return cx.error("integer " + j.dump() + " is out of range");
        out = *v;
    }
    static Json encode(T v, const EncodeContext&) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string name() { return "number"; }
    static void decode(const Json& j, T& out, DecodeContext& cx) {
        // Whole numbers pass too, so 3 may stand for 3.0.
        if (!j.is_number()) return cx.error("expected a number, got " + detail::jsonKind(j));
        out = j.get<T>();
    }
    static Json encode(T v, const EncodeContext&) { return v; }
};

template <>
struct Codec<std::string> {
    static std::string name() { return "text"; }
    static void decode(const Json& j, std::string& out, DecodeContext& cx) {
        if (!j.is_string()) return cx.error("expected a text, got " + detail::jsonKind(j));
        out = j.get<std::string>();
    }
    static Json encode(const std::string& v, const EncodeContext&) { return v; }
};

// Vectors are arrays of numbers: [x, y], [x, y, z], [x, y, z, w].
template <int N>
struct VectorCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string name() { return "vector of " + std::to_string(N); }
    static void decode(const Json& j, V& out, DecodeContext& cx) {
        if (!j.is_array() || j.size() != N)
            return cx.error("expected " + std::to_string(N) + " numbers, got " +
                            detail::jsonKind(j));
        // Filled apart from `out`, so that a bad third number does not leave the field with two
        // new coordinates and an old one.
        V v;
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) return cx.error("expected numbers in the vector");
            v[i] = j[i].get<float>();
        }
        out = v;
    }
    static Json encode(const V& v, const EncodeContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <>
struct Codec<vec2> : VectorCodec<2> {};
template <>
struct Codec<vec3> : VectorCodec<3> {};
template <>
struct Codec<vec4> : VectorCodec<4> {};

// Rotations are written as euler angles [x, y, z] in degrees.
template <>
struct Codec<quat> {
    static std::string name() { return "euler angles"; }
    static void decode(const Json& j, quat& out, DecodeContext& cx) {
        vec3 e{0};
        // The vector codec returns nothing, so success is read from the error count. It is
        // compared with the count before the call, not with zero, since earlier fields may already
        // have added errors.
        const auto before = cx.errors.size();
        Codec<vec3>::decode(j, e, cx);
        if (cx.errors.size() == before) out = eulerToQuat(e);
    }
    static Json encode(const quat& q, const EncodeContext& cx) {
        return Codec<vec3>::encode(quatToEuler(q), cx);
    }
};

// Colours are [r, g, b] or [r, g, b, a] in [0, 1].
template <>
struct Codec<Color> {
    static std::string name() { return "colour"; }
    static void decode(const Json& j, Color& out, DecodeContext& cx) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            return cx.error("expected a colour [r, g, b] or [r, g, b, a], got " +
                            detail::jsonKind(j));
        // Every entry is checked before the colour is assigned, so a bad one leaves the old colour
        // whole.
        for (auto& e : j)
            if (!e.is_number()) return cx.error("expected numbers in the colour");
        // Three numbers mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1) and is written back
        // with all four.
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
               j.size() == 4 ? j[3].get<float>() : 1.0f};
    }
    static Json encode(const Color& c, const EncodeContext&) {
        return Json::array({c.r, c.g, c.b, c.a});
    }
};

// Layer masks are integers: unsigned bit masks, or signed 32-bit ones (-1 is every layer).
template <>
struct Codec<LayerMask> {
    static std::string name() { return "layer mask"; }
    static void decode(const Json& j, LayerMask& out, DecodeContext& cx) {
        if (!detail::integralNumber(j))
            return cx.error("expected a layer mask (an integer), got " + detail::jsonKind(j));
        // Unsigned is tried first, then signed, so together they take -2147483648 to 4294967295.
        if (auto u = detail::wholeNumber<std::uint32_t>(j)) {
            out.value = *u;
        } else if (auto s = detail::wholeNumber<std::int32_t>(j)) {
            // Keeps the bit pattern: -1 becomes 4294967295, with all 32 bits set. Encoding writes
            // the stored value, so a mask read as -1 does not come back as -1.
            out.value = static_cast<std::uint32_t>(*s);
        } else {
            cx.error("layer mask " + j.dump() + " is out of range");
        }
    }
    static Json encode(const LayerMask& m, const EncodeContext&) { return m.value; }
};

// Enumerations by value name or number.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Null when the enumeration is not registered; the callers here then accept and write numbers
    // only.
    static const EnumInfo* info() { return findEnum(typeid(E)); }
    static std::string name() { return info() ? info()->name : "enumeration"; }
    static void decode(const Json& j, E& out, DecodeContext& cx) {
        const EnumInfo* e = info();
        if (detail::integralNumber(j)) {
            const auto v = detail::wholeNumber<std::underlying_type_t<E>>(j);
            if (!v) return cx.error("value " + j.dump() + " of " + name() + " is out of range");
            // The number only has to fit the underlying type; it need not belong to a named value.
            out = static_cast<E>(*v);
            return;
        }
        if (j.is_string() && e) {
            if (const long long* v = e->valueOf(j.get<std::string>())) {
                out = static_cast<E>(*v);
                return;
            }
            return cx.error("'" + j.get<std::string>() + "' is not a value of " + e->name);
        }
        cx.error("expected a value of " + name() + ", got " + detail::jsonKind(j));
    }
    static Json encode(E v, const EncodeContext&) {
        // A value without a name is written as its number, which decode accepts again.
        if (const EnumInfo* e = info())
            if (const std::string* n = e->nameOf(static_cast<long long>(v))) return *n;
        return static_cast<long long>(v);
    }
};

template <class T>
struct ListCodec {
    static std::string name() { return "list of " + Codec<T>::name(); }
    template <class L>
    static void decode(const Json& j, L& out, DecodeContext& cx) {
        if (!j.is_array()) return cx.error("expected a list, got " + detail::jsonKind(j));
        // Sized once, before any element is decoded: a reference codec keeps the address of its
        // element, and growing the list inside the loop could move it. An element that fails to
        // decode still has its place in the list.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Marks the element being decoded, "[2]" for the third, and must be matched by the pop
            // below or the label would stay on for the elements after it.
            cx.push("[" + std::to_string(i) + "]");
            Codec<T>::decode(j[i], out.at(i), cx);
            cx.pop();
        }
    }
    template <class L>
    static Json encode(const L& v, const EncodeContext& cx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Codec<T>::encode(e, cx));
        return a;
    }
};
template <class T>
struct Codec<List<T>> : ListCodec<T> {};
template <class T>
struct Codec<std::vector<T>> : ListCodec<T> {};

// Maps from names to values are JSON objects of those names; decoding replaces the whole map.
template <class T, class Compare>
struct Codec<std::map<std::string, T, Compare>> {
    using M = std::map<std::string, T, Compare>;
    static std::string name() { return "names of " + Codec<T>::name(); }
    static void decode(const Json& j, M& out, DecodeContext& cx) {
        if (!j.is_object())
            return cx.error("expected an object of names, got " + detail::jsonKind(j));
        // Starting from an empty map drops names that the JSON no longer has.
        M decoded;
        for (auto it = j.begin(); it != j.end(); ++it) {
            cx.push(it.key());
            // The entry is made before its value is decoded, so a name whose value is in error is
            // still in the map, with a default value.
            Codec<T>::decode(it.value(), decoded[it.key()], cx);
            cx.pop();
        }
        // Moving a std::map hands over its nodes without copying the values, so addresses that
        // reference codecs took inside `decoded` stay good in `out`. A copy would leave them
        // pointing at destroyed values.
        out = std::move(decoded);
    }
    static Json encode(const M& m, const EncodeContext& cx) {
        Json o = Json::object();
        for (const auto& [k, v] : m) o[k] = Codec<T>::encode(v, cx);
        return o;
    }
};

// References: {"ref": id}, {"ref": id, "component": Type}, an object path, or null.
template <class T>
struct Codec<Ref<T>> {
    static std::string name() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "object reference";
        else if constexpr (std::is_same_v<T, Transform>)
            return "transform reference";
        else {
            // Fields are named while types register, in any order (a type may refer to itself).
            const std::string type = detail::componentTypeName<T>();
            return (type.empty() ? "component" : type) + " reference";
        }
    }
    static void decode(const Json& j, Ref<T>& out, DecodeContext& cx) {
        // Null clears the field at once; no object has to be found.
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string() && !(j.is_object() && j.contains("ref")))
            return cx.error("expected a reference {\"ref\": id}, got " + detail::jsonKind(j));
        // The callback holds the field's address and its own copy of the JSON, so it does not need
        // `j` when it runs. The field itself must stay where it is until then. The callback
        // returns the problem as text, or "" once the field is set.
        Ref<T>* target = &out;
        cx.reference(j, [target, refJson = j](GameObject& o) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = &o;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *target = &o.transform();
            } else {
                std::string error;
                T* c = detail::componentFor<T>(o, refJson, error);
                // The field is left as it was when the object has no fitting component.
                if (!c) return error;
                *target = c;
            }
            return "";
        });
    }
    static Json encode(const Ref<T>& r, const EncodeContext& cx) {
        // A reference that is empty or whose target is gone is written as null.
        T* t = r.tryGet();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return cx.reference(t, nullptr);
        else if constexpr (std::is_same_v<T, Transform>)
            return cx.reference(&t->gameObject(), nullptr);
        else
            return cx.reference(&t->gameObject(), t);
    }
};

// Records: plain structs with static reflect(Fields<T>&).
template <class T>
struct Codec<T, std::enable_if_t<Record<T>>> {
    static const Fields<T>& fields() {
        // Built on first use and kept, so T::reflect runs once and decoding and encoding share the
        // same table.
        static const Fields<T> f = [] {
            Fields<T> f;
            T::reflect(f);
            return f;
        }();
        return f;
    }
    static std::string name() { return "record"; }
    static void decode(const Json& j, T& out, DecodeContext& cx) {
        decodeFields(fields(), j, out, cx, "a record");
    }
    static Json encode(const T& v, const EncodeContext& cx) {
        return encodeFields(fields(), v, cx);
    }
};

// Makes a record reachable from scenarios as NAME.FIELD.
template <class T>
bool registerRoot(std::string name, T& (*get)()) {
    // Both functions call `get` each time they run instead of keeping the record's address, so
    // they reach whichever record it returns at that moment.
    Registry::instance().addRoot(
        std::move(name),
        {[get](const EncodeContext& cx) { return Codec<T>::encode(get(), cx); },
         [get](const Json& j, DecodeContext& cx) { Codec<T>::decode(j, get(), cx); }});
    return true;
}

// --- arguments ----------------------------------------------------------------------------

template <>
struct ArgOf<bool> {
    static std::string name() { return "boolean"; }
    static bool accepts(const Arg& a) { return std::holds_alternative<bool>(a); }
    static bool from(const Arg& a) {
        if (!accepts(a)) throw ArgumentError("expected a boolean argument");
        return std::get<bool>(a);
    }
};

template <class P>
struct ArgOf<P, std::enable_if_t<std::is_arithmetic_v<P> && !std::is_same_v<P, bool>>> {
    static std::string name() { return std::is_integral_v<P> ? "integer" : "number"; }
    static bool accepts(const Arg& a) {
        if (!std::holds_alternative<double>(a)) return false;
        // Arguments carry numbers as doubles: 2.0 fits an integer parameter, 2.5 does not, and a
        // floating-point parameter takes either.
        return !std::is_integral_v<P> || detail::doubleFits<P>(std::get<double>(a));
    }
    static P from(const Arg& a) {
        if (!accepts(a)) throw ArgumentError("expected " + name() + " argument");
        return static_cast<P>(std::get<double>(a));
    }
};

template <class P>
struct ArgOf<P, std::enable_if_t<std::is_enum_v<P>>> {
    static std::string name() { return Codec<P>::name(); }
    static bool accepts(const Arg& a) {
        if (std::holds_alternative<double>(a))
            return detail::doubleFits<std::underlying_type_t<P>>(std::get<double>(a));
        const EnumInfo* e = findEnum(typeid(P));
        // A text fits only when the enumeration is registered and has a value of that name.
        return e && std::holds_alternative<std::string>(a) && e->valueOf(std::get<std::string>(a));
    }
    static P from(const Arg& a) {
        if (!accepts(a)) throw ArgumentError("expected a value of " + name());
        if (std::holds_alternative<double>(a)) return static_cast<P>(std::get<double>(a));
        // Neither pointer can be null here, since accepts() has just found the enumeration and the
        // value.
        return static_cast<P>(*findEnum(typeid(P))->valueOf(std::get<std::string>(a)));
    }
};

template <>
struct ArgOf<std::string> {
    static std::string name() { return "text"; }
    static bool accepts(const Arg& a) { return std::holds_alternative<std::string>(a); }
    // Returns a reference into the argument, so `a` must outlive its use; the string_view version
    // below inherits this.
    static const std::string& from(const Arg& a) {
        if (!accepts(a)) throw ArgumentError("expected a text argument");
        return std::get<std::string>(a);
    }
};
template <>
struct ArgOf<std::string_view> : ArgOf<std::string> {};

template <class T>
struct ArgOf<Ref<T>> {
    static std::string name() { return Codec<Ref<T>>::name(); }
    static bool accepts(const Arg& a) {
        // No argument counts as an empty reference.
        if (std::holds_alternative<std::monostate>(a)) return true;
        if (!std::holds_alternative<Ref<GameObject>>(a)) return false;
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>)
            return true;
        else {
            // An object that is gone is accepted and becomes an empty reference, whereas a live
            // object without a T is refused. So an empty result from from() never means that the
            // component was missing.
            GameObject* o = std::get<Ref<GameObject>>(a).tryGet();
            return !o || o->getComponent<T>();
        }
    }
    static Ref<T> from(const Arg& a) {
        if (!accepts(a)) throw ArgumentError("expected " + name() + " argument");
        if (std::holds_alternative<std::monostate>(a)) return {};
        GameObject* o = std::get<Ref<GameObject>>(a).tryGet();
        if (!o) return {};
        if constexpr (std::is_same_v<T, GameObject>)
            return o;
        else if constexpr (std::is_same_v<T, Transform>)
            return &o->transform();
        else
            return o->getComponent<T>();
    }
};

}  // namespace rescue
