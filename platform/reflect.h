#pragma once
// Registration: every component type names itself, its scene fields, its bound methods and its
// scene checks in one reflect function beside its class, so scenes, buttons, scheduled calls and
// scenarios reach them by name.
//
// The game never sees a file format. A field is described by a ValueType (what kind of value it
// holds and how to reach its parts); the runtime reads and writes scene files, scenario paths,
// copies of objects and the progress file through these descriptions. JSON stays inside
// runtime/: the game's one use of it, the progress record's text, goes through platform/storage.h.
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace rescue {

class Component;
class GameObject;
class Transform;
class SceneCheckReport;
struct FieldInfo;

// The scene path of an object: "/Root/Child", with "[k]" where names repeat among siblings.
std::string objectPath(const GameObject& object);

// --- enumerations -------------------------------------------------------------------------

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
    const std::string* nameOf(long long v) const;
    const long long* valueOf(std::string_view name) const;
};
const EnumInfo* findEnum(std::type_index type);
void addEnum(std::type_index type, EnumInfo info);

// Registers an enumeration's value names; scenes may then name values or give numbers.
template <class E>
bool registerEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
    EnumInfo info{std::move(name), {}};
    for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<long long>(v));
    addEnum(typeid(E), std::move(info));
    return true;
}

// --- value types --------------------------------------------------------------------------

// What a field holds, and the operations its kind needs, on untyped storage.
struct ValueType {
    enum class Kind : unsigned char {
        Boolean,      // bool
        Integer,      // any integral type but bool
        Number,       // float, double
        Text,         // std::string
        Vector,       // vec2, vec3, vec4
        Rotation,     // quat, written as euler angles
        Colour,       // Color
        Enumeration,  // by value name or number
        List,         // List<T>, std::vector<T>
        Map,          // std::map<std::string, T>
        Record,       // a struct with static reflect(Fields<T>&)
        Reference,    // Ref<GameObject>, Ref<Transform>, Ref<Component type>
        Binding,      // a method bound by name (platform/binding.h)
        Template,     // a template object (platform/prefab.h): a template file or a scene object
    };
    enum class Target : unsigned char { Object, Transform, Component };

    Kind kind{};
    std::string (*name)() = nullptr;
    // A new value with its defaults, and its end (properties decode into one).
    void* (*make)() = nullptr;
    void (*destroy)(void*) = nullptr;
    // Integer and Enumeration: the value in 64 bits; fromInteger is false when it does not fit.
    long long (*toInteger)(const void*) = nullptr;
    bool (*fromInteger)(void*, long long) = nullptr;
    // Number.
    double (*toNumber)(const void*) = nullptr;
    void (*fromNumber)(void*, double) = nullptr;
    // Vector: `components` floats in a row.
    int components = 0;
    float* (*floats)(void*) = nullptr;
    // Enumeration.
    const EnumInfo* (*enumInfo)() = nullptr;
    // List and Map: the element type; List entries by index.
    const ValueType& (*element)() = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;
    // Map: entries in key order.
    void (*clear)(void*) = nullptr;
    void* (*insert)(void*, const std::string&) = nullptr;
    void (*visit)(const void*,
                  const std::function<void(const std::string&, const void*)>&) = nullptr;
    // Record.
    const std::vector<FieldInfo>& (*fields)() = nullptr;
    // Reference: what it points at; `fits` tells whether a component is of the wanted type.
    Target target{};
    const std::type_info* componentType = nullptr;
    bool (*fits)(const Component&) = nullptr;
    // Points the reference at an object (Object, Transform) or a component; nulls empty it.
    void (*assign)(void*, GameObject*, Component*) = nullptr;
    // The live object and component it points at (component null unless Target::Component).
    GameObject* (*object)(const void*) = nullptr;
    const Component* (*component)(const void*) = nullptr;
    // Template: the template file's name (empty for the object form); the object form is an
    // object reference (`element`) at `at(value, 0)`.
    std::string* (*templateName)(void*) = nullptr;
};

// A field of a record or a component: a member, or a property read and written through a getter
// and a setter. `owner` is the address of the record or component as its own type.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* owner)> address = nullptr;  // a member; empty for a property
    std::function<void(const void* owner, void* value)> read = nullptr;   // a property
    std::function<void(void* owner, const void* value)> write = nullptr;  // a property
    // Options that `rescue check` reports on: required() and range(min, max).
    std::function<bool(const void* owner)> isSet = nullptr;
    std::function<double(const void* owner)> number = nullptr;
    double min = 0, max = 0;

    std::string typeName() const { return type->name(); }
};

template <class T, class = void>
struct ValueTraits;

// The description of T's values; T must be one of the kinds above.
template <class T>
const ValueType& valueTypeOf() {
    static const ValueType type = ValueTraits<T>::make();
    return type;
}

namespace detail {
template <class T>
ValueType basicValueType(ValueType::Kind kind, std::string (*name)()) {
    ValueType v;
    v.kind = kind;
    v.name = name;
    v.make = []() -> void* { return new T(); };
    v.destroy = [](void* p) { delete static_cast<T*>(p); };
    return v;
}
// T's registered name, or "" for a base class such as Collider that is not registered itself.
std::string componentTypeName(const std::type_info& type);
// Out of line, so this header needs no complete GameObject.
Transform* transformOf(GameObject* object);
GameObject* objectOf(Transform* transform);
GameObject* objectOf(Component* component);
// The first live component of the object that `fits`, or nullptr.
Component* firstComponent(GameObject* object, bool (*fits)(const Component&));
}  // namespace detail

template <>
struct ValueTraits<bool> {
    static ValueType make() {
        return detail::basicValueType<bool>(ValueType::Kind::Boolean,
                                            [] { return std::string("boolean"); });
    }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static ValueType make() {
        ValueType v = detail::basicValueType<T>(ValueType::Kind::Integer,
                                                [] { return std::string("integer"); });
        v.toInteger = [](const void* p) {
            return static_cast<long long>(*static_cast<const T*>(p));
        };
        v.fromInteger = [](void* p, long long n) {
            if (!std::in_range<T>(n)) return false;
            *static_cast<T*>(p) = static_cast<T>(n);
            return true;
        };
        return v;
    }
};

// Layer masks are integers: unsigned bit masks, or signed 32-bit ones (-1 is every layer).
template <>
struct ValueTraits<LayerMask> {
    static ValueType make() {
        ValueType v = detail::basicValueType<LayerMask>(ValueType::Kind::Integer,
                                                        [] { return std::string("layer mask"); });
        v.toInteger = [](const void* p) {
            return static_cast<long long>(static_cast<const LayerMask*>(p)->value);
        };
        v.fromInteger = [](void* p, long long n) {
            if (n < -2147483648LL || n > 4294967295LL) return false;
            static_cast<LayerMask*>(p)->value = static_cast<unsigned>(n);
            return true;
        };
        return v;
    }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static ValueType make() {
        ValueType v = detail::basicValueType<T>(ValueType::Kind::Number,
                                                [] { return std::string("number"); });
        v.toNumber = [](const void* p) { return static_cast<double>(*static_cast<const T*>(p)); };
        v.fromNumber = [](void* p, double d) { *static_cast<T*>(p) = static_cast<T>(d); };
        return v;
    }
};

template <>
struct ValueTraits<std::string> {
    static ValueType make() {
        return detail::basicValueType<std::string>(ValueType::Kind::Text,
                                                   [] { return std::string("text"); });
    }
};

template <int N>
struct ValueTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static ValueType make() {
        ValueType v = detail::basicValueType<V>(ValueType::Kind::Vector,
                                                [] { return "vector of " + std::to_string(N); });
        v.components = N;
        v.floats = [](void* p) { return &(*static_cast<V*>(p))[0]; };
        return v;
    }
};

template <>
struct ValueTraits<quat> {
    static ValueType make() {
        return detail::basicValueType<quat>(ValueType::Kind::Rotation,
                                            [] { return std::string("euler angles"); });
    }
};

template <>
struct ValueTraits<Color> {
    static ValueType make() {
        return detail::basicValueType<Color>(ValueType::Kind::Colour,
                                             [] { return std::string("colour"); });
    }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static ValueType make() {
        ValueType v = detail::basicValueType<E>(ValueType::Kind::Enumeration, [] {
            const EnumInfo* e = findEnum(typeid(E));
            return e ? e->name : std::string("enumeration");
        });
        v.enumInfo = [] { return findEnum(typeid(E)); };
        v.toInteger = [](const void* p) {
            return static_cast<long long>(static_cast<U>(*static_cast<const E*>(p)));
        };
        v.fromInteger = [](void* p, long long n) {
            if (!std::in_range<U>(n)) return false;
            *static_cast<E*>(p) = static_cast<E>(static_cast<U>(n));
            return true;
        };
        return v;
    }
};

template <class L, class T>
struct ListTraits {
    static ValueType make() {
        ValueType v = detail::basicValueType<L>(
            ValueType::Kind::List, [] { return "list of " + valueTypeOf<T>().name(); });
        v.element = &valueTypeOf<T>;
        v.size = [](const void* p) { return static_cast<const L*>(p)->size(); };
        v.resize = [](void* p, std::size_t n) { static_cast<L*>(p)->resize(n); };
        v.at = [](void* p, std::size_t i) -> void* { return &static_cast<L*>(p)->at(i); };
        return v;
    }
};
template <class T>
struct ValueTraits<List<T>> : ListTraits<List<T>, T> {};
template <class T>
struct ValueTraits<std::vector<T>> : ListTraits<std::vector<T>, T> {};

template <class T, class Compare>
struct ValueTraits<std::map<std::string, T, Compare>> {
    using M = std::map<std::string, T, Compare>;
    static ValueType make() {
        ValueType v = detail::basicValueType<M>(
            ValueType::Kind::Map, [] { return "names of " + valueTypeOf<T>().name(); });
        v.element = &valueTypeOf<T>;
        v.size = [](const void* p) { return static_cast<const M*>(p)->size(); };
        v.clear = [](void* p) { static_cast<M*>(p)->clear(); };
        v.insert = [](void* p, const std::string& key) -> void* {
            return &(*static_cast<M*>(p))[key];
        };
        v.visit = [](const void* p,
                     const std::function<void(const std::string&, const void*)>& each) {
            for (const auto& [key, value] : *static_cast<const M*>(p)) each(key, &value);
        };
        return v;
    }
};

template <class T>
struct ValueTraits<Ref<T>> {
    static ValueType make() {
        ValueType v = detail::basicValueType<Ref<T>>(ValueType::Kind::Reference, [] {
            if constexpr (std::is_same_v<T, GameObject>)
                return std::string("object reference");
            else if constexpr (std::is_same_v<T, Transform>)
                return std::string("transform reference");
            else {
                // Fields are named while types register, in any order (a type may refer to
                // itself).
                const std::string type = detail::componentTypeName(typeid(T));
                return (type.empty() ? std::string("component") : type) + " reference";
            }
        });
        if constexpr (std::is_same_v<T, GameObject>) {
            v.target = ValueType::Target::Object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            v.target = ValueType::Target::Transform;
        } else {
            v.target = ValueType::Target::Component;
            v.componentType = &typeid(T);
            v.fits = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        }
        v.assign = [](void* p, GameObject* o, Component* c) {
            auto& ref = *static_cast<Ref<T>*>(p);
            if constexpr (std::is_same_v<T, GameObject>)
                ref = o;
            else if constexpr (std::is_same_v<T, Transform>)
                ref = o ? detail::transformOf(o) : nullptr;
            else
                ref = c ? dynamic_cast<T*>(c) : nullptr;
        };
        v.object = [](const void* p) -> GameObject* {
            T* t = static_cast<const Ref<T>*>(p)->tryGet();
            if constexpr (std::is_same_v<T, GameObject>)
                return t;
            else
                return t ? detail::objectOf(t) : nullptr;
        };
        v.component = [](const void* p) -> const Component* {
            if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>)
                return nullptr;
            else
                return static_cast<const Ref<T>*>(p)->tryGet();
        };
        return v;
    }
};

// --- fields of records --------------------------------------------------------------------

template <class T>
class Fields {
  public:
    template <class M, class B>
    requires std::is_base_of_v<B, T> Fields& field(std::string name, M B::*member) {
        M T::*m = member;
        FieldInfo f;
        f.name = std::move(name);
        f.type = &valueTypeOf<M>();
        f.address = [m](void* owner) -> void* { return &(static_cast<T*>(owner)->*m); };
        list.push_back(std::move(f));
        return *this;
    }
    std::vector<FieldInfo> list;
};

template <class T>
concept Record = requires(Fields<T>& f) {
    T::reflect(f);
};

template <class T>
struct ValueTraits<T, std::enable_if_t<Record<T>>> {
    static ValueType make() {
        ValueType v = detail::basicValueType<T>(ValueType::Kind::Record,
                                                [] { return std::string("record"); });
        v.fields = []() -> const std::vector<FieldInfo>& {
            static const std::vector<FieldInfo> fields = [] {
                Fields<T> f;
                T::reflect(f);
                return std::move(f.list);
            }();
            return fields;
        };
        return v;
    }
};

// --- bound methods ------------------------------------------------------------------------

// A bound-method argument: nothing, a boolean, a number, a text or an object.
using Arg = std::variant<std::monostate, bool, double, std::string, Ref<GameObject>>;

class ArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Whether a double is a whole number that T holds: no undefined conversion for huge or
// fractional numbers.
template <class T>
bool doubleFits(double d) {
    if (!(d >= -9.2e18 && d <= 9.2e18)) return false;  // NaN too
    const long long n = static_cast<long long>(d);
    return static_cast<double>(n) == d && std::in_range<T>(n);
}
}  // namespace detail

template <class P, class = void>
struct ArgOf;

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
        if constexpr (std::is_integral_v<P>)
            return detail::doubleFits<P>(std::get<double>(a));
        else
            return true;
    }
    static P from(const Arg& a) {
        if (!accepts(a)) throw ArgumentError("expected " + name() + " argument");
        return static_cast<P>(std::get<double>(a));
    }
};

template <class P>
struct ArgOf<P, std::enable_if_t<std::is_enum_v<P>>> {
    static std::string name() { return valueTypeOf<P>().name(); }
    static bool accepts(const Arg& a) {
        if (std::holds_alternative<double>(a))
            return detail::doubleFits<std::underlying_type_t<P>>(std::get<double>(a));
        const EnumInfo* e = findEnum(typeid(P));
        return e && std::holds_alternative<std::string>(a) && e->valueOf(std::get<std::string>(a));
    }
    static P from(const Arg& a) {
        if (!accepts(a)) throw ArgumentError("expected a value of " + name());
        if (std::holds_alternative<double>(a)) return static_cast<P>(std::get<double>(a));
        return static_cast<P>(*findEnum(typeid(P))->valueOf(std::get<std::string>(a)));
    }
};

template <>
struct ArgOf<std::string> {
    static std::string name() { return "text"; }
    static bool accepts(const Arg& a) { return std::holds_alternative<std::string>(a); }
    static const std::string& from(const Arg& a) {
        if (!accepts(a)) throw ArgumentError("expected a text argument");
        return std::get<std::string>(a);
    }
};
template <>
struct ArgOf<std::string_view> : ArgOf<std::string> {};

template <class T>
struct ArgOf<Ref<T>> {
    static std::string name() { return valueTypeOf<Ref<T>>().name(); }
    static bool accepts(const Arg& a) {
        if (std::holds_alternative<std::monostate>(a)) return true;
        if (!std::holds_alternative<Ref<GameObject>>(a)) return false;
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>)
            return true;
        else {
            GameObject* o = std::get<Ref<GameObject>>(a).tryGet();
            return !o || detail::firstComponent(o, valueTypeOf<Ref<T>>().fits);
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
            return detail::transformOf(o);
        else
            return dynamic_cast<T*>(detail::firstComponent(o, valueTypeOf<Ref<T>>().fits));
    }
};

using PlainMethod = void (Component::*)();

struct MethodInfo {
    std::string name;
    std::vector<std::string> parameterTypes;
    // The member function of a method without parameters, so schedule(&T::M) finds its name.
    PlainMethod plain = nullptr;
    // Whether one given argument converts to parameter `index`.
    std::function<bool(std::size_t index, const Arg&)> accepts;
    // Calls the method on `target`, a component of the registered type: one plain function
    // pointer, no closure, so a call resolved once costs about as much as a direct one.
    void call(Component& target, std::span<const Arg> args) const { invoke(*this, target, args); }
    void (*invoke)(const MethodInfo&, Component&, std::span<const Arg>) = nullptr;
    // The bytes of the member function as registered; `invoke` knows its type.
    alignas(PlainMethod) unsigned char member[sizeof(PlainMethod)] = {};
};

struct StaticMethod {
    std::string name;
    std::vector<std::string> parameterTypes;
    std::function<void(std::span<const Arg>)> call;
};

template <class... P, std::size_t... I>
void callWithArgs(auto&& fn, std::span<const Arg> args, std::index_sequence<I...>) {
    if (args.size() != sizeof...(P))
        throw ArgumentError("takes " + std::to_string(sizeof...(P)) + " argument(s), given " +
                            std::to_string(args.size()));
    fn(ArgOf<std::remove_cvref_t<P>>::from(args[I])...);
}

template <class... P>
std::function<bool(std::size_t, const Arg&)> argChecker() {
    return [](std::size_t index, const Arg& a) {
        bool ok = false;
        std::size_t i = 0;
        ((ok = (i++ == index) ? ArgOf<std::remove_cvref_t<P>>::accepts(a) : ok), ...);
        return ok;
    };
}

template <class T, class C, class... P>
void invokeMember(const MethodInfo& m, Component& c, std::span<const Arg> args) {
    using Fn = void (C::*)(P...);
    static_assert(sizeof(Fn) == sizeof(m.member) && std::is_trivially_copyable_v<Fn>);
    Fn fn;
    std::memcpy(&fn, m.member, sizeof fn);
    T& self = static_cast<T&>(c);
    if constexpr (sizeof...(P) == 0) {
        if (!args.empty())
            throw ArgumentError("takes 0 argument(s), given " + std::to_string(args.size()));
        (self.*fn)();
    } else {
        callWithArgs<P...>([&](auto&&... a) { (self.*fn)(std::forward<decltype(a)>(a)...); }, args,
                           std::index_sequence_for<P...>{});
    }
}

// --- component types ----------------------------------------------------------------------

using SceneCheckFn = void (*)(const Component&, SceneCheckReport&);

// Calls one frame hook of every callable component in [begin, end), all of one type, without
// virtual dispatch; errors are reported per component and the run goes on.
using HookRun = void (*)(Component* const* begin, Component* const* end);
void reportHookError(Component& component, const char* hook, const char* what);

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    // The component as its own type, the owner its fields are reached from.
    void* (*self)(Component&) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // T::check (or the one it inherits), run by `rescue check`.
    std::vector<SceneCheckFn> checks;
    HookRun runUpdate = nullptr, runFixedUpdate = nullptr, runLateUpdate = nullptr;

    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> methodIndex;
};

// Whether `required()` means something for a field of type M: a set reference, a non-empty list
// or text.
template <class M>
concept Requirable = requires(const M& m) {
    static_cast<bool>(m);
}
|| requires(const M& m) { m.empty(); };

template <class T>
class TypeBuilder : public Fields<T> {
  public:
    // What field() returns: options for the field just added, then the builder's own calls.
    //   t.field("target", &X::target).required().field("speed", &X::speed).range(0, 10);
    template <class M>
    class FieldChain {
      public:
        FieldChain(TypeBuilder& builder, M T::*member) : builder_(builder), member_(member) {}
        // `rescue check` reports the field as "not set" when it is empty.
        FieldChain& required() requires Requirable<M> {
            builder_.list.back().isSet = [m = member_](const void* owner) {
                const M& v = static_cast<const T*>(owner)->*m;
                if constexpr (requires { v.empty(); })
                    return !v.empty();
                else
                    return static_cast<bool>(v);
            };
            return *this;
        }
        // `rescue check` reports a value outside [min, max].
        FieldChain& range(double min, double max) requires std::is_arithmetic_v<M> {
            FieldInfo& f = builder_.list.back();
            f.number = [m = member_](const void* owner) {
                return static_cast<double>(static_cast<const T*>(owner)->*m);
            };
            f.min = min;
            f.max = max;
            return *this;
        }
        template <class... A>
        decltype(auto) field(A&&... a) {
            return builder_.field(std::forward<A>(a)...);
        }
        template <class... A>
        TypeBuilder& property(A&&... a) {
            return builder_.property(std::forward<A>(a)...);
        }
        template <class... A>
        TypeBuilder& method(A&&... a) {
            return builder_.method(std::forward<A>(a)...);
        }

      private:
        TypeBuilder& builder_;
        M T::*member_;
    };

    template <class M, class B>
    requires std::is_base_of_v<B, T> FieldChain<M> field(std::string name, M B::*member) {
        Fields<T>::field(std::move(name), member);
        return FieldChain<M>(*this, member);
    }

    // A field read and written through a getter and a setter, for components that keep an
    // invariant (a slider's value inside its range).
    template <class C, class M, class P>
    requires std::is_base_of_v<C, T> TypeBuilder& property(std::string name, M (C::*get)() const,
                                                           void (C::*set)(P)) {
        using V = std::remove_cvref_t<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = &valueTypeOf<V>();
        f.read = [get](const void* owner, void* value) {
            *static_cast<V*>(value) = (static_cast<const T*>(owner)->*get)();
        };
        f.write = [set](void* owner, const void* value) {
            (static_cast<T*>(owner)->*set)(*static_cast<const V*>(value));
        };
        this->list.push_back(std::move(f));
        return *this;
    }

    template <class C, class... P>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, void (C::*fn)(P...)) {
        MethodInfo m;
        m.name = std::move(name);
        m.parameterTypes = {ArgOf<std::remove_cvref_t<P>>::name()...};
        if constexpr (sizeof...(P) == 0) m.plain = static_cast<PlainMethod>(fn);
        m.accepts = argChecker<P...>();
        m.invoke = &invokeMember<T, C, P...>;
        static_assert(sizeof fn == sizeof m.member);
        std::memcpy(m.member, &fn, sizeof fn);
        methods.push_back(std::move(m));
        return *this;
    }
    std::vector<MethodInfo> methods;
};

// Every registered component type, enumeration, scenario root and static operation.
class Registry {
  public:
    static Registry& instance();

    template <class T>
    bool addComponent(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

    // A named root for scenario paths ("session", "save"): a whole record read and written
    // through its value type. The runtime's own roots ("prefs", "ads") carry `runtimeRoot`
    // instead, which only the runtime reads.
    struct Root {
        const ValueType* type = nullptr;
        std::function<void*()> instance;
        const void* runtimeRoot = nullptr;
    };
    void addRoot(std::string name, Root root);
    const Root* findRoot(std::string_view name) const;

    // Operations called by name without an object ("session.TaskComplete",
    // "SaveLoad.SaveProgress").
    template <class... P>
    bool addStatic(std::string name, void (*fn)(P...)) {
        if (findStatic(name)) duplicates_.push_back("static operation '" + name + "'");
        statics_.push_back({std::move(name),
                            {ArgOf<std::remove_cvref_t<P>>::name()...},
                            [fn](std::span<const Arg> args) {
                                callWithArgs<P...>(
                                    [&](auto&&... a) { fn(std::forward<decltype(a)>(a)...); }, args,
                                    std::index_sequence_for<P...>{});
                            }});
        return true;
    }
    const StaticMethod* findStatic(std::string_view name) const;
    // A name before the dot of static operations that is neither a type nor a root ("SaveLoad").
    bool addStaticHost(std::string name);

    // Every name registered twice, every root that shadows a type, every static operation whose
    // host before the dot is unknown: one line each, empty when all is well.
    std::vector<std::string> problems() const;
    // At start-up: prints the problems and stops the program when there are any.
    void validateOrExit() const;

  private:
    void add(std::unique_ptr<TypeInfo> type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*, TypeInfo::Hash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::string, Root, TypeInfo::Hash, std::equal_to<>> roots_;
    std::vector<StaticMethod> statics_;
    std::vector<std::string> staticHosts_;
    std::vector<std::string> duplicates_;
};

// Makes a record reachable from scenarios as NAME.FIELD.
template <class T>
bool registerRoot(std::string name, T& (*get)()) {
    Registry::instance().addRoot(std::move(name),
                                 {&valueTypeOf<T>(), [get]() -> void* { return &get(); }});
    return true;
}

// The registered type of T; throws std::logic_error when T was never registered.
const TypeInfo& typeOf(std::type_index type);
template <class T>
const TypeInfo& typeOf() {
    static const TypeInfo* cached = &typeOf(typeid(T));
    return *cached;
}

template <class T>
struct HookRuns {
    template <class Call>
    static void run(Component* const* begin, Component* const* end, const char* hook, Call call) {
        for (; begin != end; ++begin) {
            T* c = static_cast<T*>(*begin);
            if (!c->callable()) continue;
            try {
                call(c);
            } catch (const std::exception& e) {
                reportHookError(*c, hook, e.what());
            } catch (...) {
                reportHookError(*c, hook, "unknown error");
            }
        }
    }
    // Qualified calls: no virtual dispatch, so trivial hooks inline.
    static void update(Component* const* b, Component* const* e) {
        run(b, e, "update", [](T* t) { t->T::update(); });
    }
    static void fixedUpdate(Component* const* b, Component* const* e) {
        run(b, e, "fixedUpdate", [](T* t) { t->T::fixedUpdate(); });
    }
    static void lateUpdate(Component* const* b, Component* const* e) {
        run(b, e, "lateUpdate", [](T* t) { t->T::lateUpdate(); });
    }
};

template <class T>
bool Registry::addComponent(std::string name) {
    auto type = std::make_unique<TypeInfo>();
    type->name = std::move(name);
    type->cppType = typeid(T);
    type->create = [] { return std::make_unique<T>(); };
    type->self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    TypeBuilder<T> b;
    if constexpr (requires { T::reflect(b); }) T::reflect(b);
    type->fields = std::move(b.list);
    type->methods = std::move(b.methods);
    if constexpr (requires(const T& t, SceneCheckReport& r) { T::check(t, r); })
        type->checks.push_back(
            [](const Component& c, SceneCheckReport& r) { T::check(static_cast<const T&>(c), r); });
    // Only types that override a frame hook join its list.
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>)
        type->runUpdate = &HookRuns<T>::update;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        type->runFixedUpdate = &HookRuns<T>::fixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        type->runLateUpdate = &HookRuns<T>::lateUpdate;
    add(std::move(type));
    return true;
}

// Calls a registered method of a component by name; throws ArgumentError when unknown or when
// the arguments do not fit.
void invokeMethod(Component& target, std::string_view method, std::span<const Arg> args = {});

// Registers component type T under its own name; T::reflect(TypeBuilder<T>&) lists its fields and
// methods, T::check(const T&, SceneCheckReport&) what it expects of its scene.
#define RESCUE_REGISTER(Type) RESCUE_REGISTER_AS(Type, #Type)
#define RESCUE_REGISTER_AS(Type, Name)                          \
    [[maybe_unused]] static const bool rescueRegistered##Type = \
        ::rescue::Registry::instance().addComponent<Type>(Name)

}  // namespace rescue
