#pragma once
// Registration: every component type names itself, its scene fields and its bound methods in one
// reflect function beside its class, so scenes, buttons, scheduled calls and scenarios reach them
// by name. Field values travel as JSON (scene files, scenario paths, copies of objects).
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace rescue {

using Json = nlohmann::ordered_json;

class Component;
class GameObject;
class Transform;

// Where a decoded value is going, and what went wrong on the way.
class DecodeContext {
  public:
    virtual ~DecodeContext() = default;
    // Records a problem at the current field path; decoding goes on.
    void error(const std::string& message);
    // Resolves a reference: {"ref": id}, {"ref": id, "component": Type} or an object path text.
    // `assign` binds the found object and returns an error text, or "" when it fits.
    virtual void reference(const Json& refJson, std::function<std::string(GameObject&)> assign) = 0;

    void push(std::string segment) { path_.push_back(std::move(segment)); }
    void pop() { path_.pop_back(); }
    std::string path() const;
    virtual void report(const std::string& path, const std::string& message);

    std::vector<std::string> errors;

  private:
    std::vector<std::string> path_;
};

// How references are written: as object paths (for people) or as run-unique serials (for copies).
class EncodeContext {
  public:
    enum class Mode { Path, Serial };
    explicit EncodeContext(Mode mode = Mode::Path) : mode(mode) {}
    Json reference(const GameObject* object, const Component* component) const;
    Mode mode;
};

// The scene path of an object: "/Root/Child", with "[k]" where names repeat among siblings.
std::string objectPath(const GameObject& object);
// The value's text in a log line: %.7g floats, True/False, "(x, y, z)" vectors.
std::string describeJson(const Json& value);

template <class T, class = void>
struct Codec;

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

// --- fields of records and components -----------------------------------------------------

template <class T>
struct FieldOf {
    std::string name;
    std::string typeName;
    std::function<void(T&, const Json&, DecodeContext&)> decode;
    std::function<Json(const T&, const EncodeContext&)> encode;
    // Options of component fields (TypeBuilder::FieldChain).
    std::function<bool(const T&)> isSet = nullptr;
    std::function<double(const T&)> number = nullptr;
    double min = 0, max = 0;
};

template <class T>
class Fields {
  public:
    template <class M, class B>
    requires std::is_base_of_v<B, T> Fields& field(std::string name, M B::*member) {
        M T::*m = member;
        list.push_back(
            {std::move(name), Codec<M>::name(),
             [m](T& t, const Json& j, DecodeContext& cx) { Codec<M>::decode(j, t.*m, cx); },
             [m](const T& t, const EncodeContext& cx) { return Codec<M>::encode(t.*m, cx); }});
        return *this;
    }
    const FieldOf<T>* find(std::string_view name) const {
        for (auto& f : list)
            if (f.name == name) return &f;
        return nullptr;
    }
    std::vector<FieldOf<T>> list;
};

template <class T>
concept Record = requires(Fields<T>& f) {
    T::reflect(f);
};

// Decodes the members present in `j`; members missing from it keep their values.
template <class T>
void decodeFields(const Fields<T>& fields, const Json& j, T& out, DecodeContext& cx,
                  const char* what) {
    if (!j.is_object()) return cx.error(std::string("expected ") + what + " (a JSON object)");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldOf<T>* f = fields.find(it.key());
        if (!f) {
            cx.push(it.key());
            cx.error("unknown field");
            cx.pop();
            continue;
        }
        cx.push(it.key());
        f->decode(out, it.value(), cx);
        cx.pop();
    }
}

template <class T>
Json encodeFields(const Fields<T>& fields, const T& value, const EncodeContext& cx) {
    Json j = Json::object();
    for (auto& f : fields.list) j[f.name] = f.encode(value, cx);
    return j;
}

// --- bound methods ------------------------------------------------------------------------

// A bound-method argument: nothing, a boolean, a number, a text or an object.
using Arg = std::variant<std::monostate, bool, double, std::string, Ref<GameObject>>;

class ArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <class P, class = void>
struct ArgOf;

using PlainMethod = void (Component::*)();

struct MethodInfo {
    std::string name;
    std::vector<std::string> parameterTypes;
    // The member function of a method without parameters, so schedule(&T::M) finds its name.
    PlainMethod plain = nullptr;
    // Whether one given argument converts to parameter `index`.
    std::function<bool(std::size_t index, const Arg&)> accepts;
    std::function<void(Component&, std::span<const Arg>)> call;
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

// --- component types ----------------------------------------------------------------------

class SceneCheckReport;

// A scene field of a component type, with the options `rescue check` reports on.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, DecodeContext&)> decode;
    std::function<Json(const Component&, const EncodeContext&)> encode;
    // required(): whether a reference is set or a list or text is not empty.
    std::function<bool(const Component&)> isSet = nullptr;
    // range(min, max): the number the field holds.
    std::function<double(const Component&)> number = nullptr;
    double min = 0, max = 0;
};

using SceneCheckFn = void (*)(const Component&, SceneCheckReport&);

// Calls one frame hook of every callable component in [begin, end), all of one type, without
// virtual dispatch; errors are reported per component and the run goes on.
using HookRun = void (*)(Component* const* begin, Component* const* end);
void reportHookError(Component& component, const char* hook, const char* what);

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // T::check and those of its bases that declare one, run by `rescue check`.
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
        explicit FieldChain(TypeBuilder& builder) : builder_(builder) {}
        // `rescue check` reports the field as "not set" when it is empty.
        FieldChain& required() requires Requirable<M> {
            builder_.list.back().isSet = [m = member()](const T& t) {
                if constexpr (requires(const M& v) { v.empty(); })
                    return !(t.*m).empty();
                else
                    return static_cast<bool>(t.*m);
            };
            return *this;
        }
        // `rescue check` reports a value outside [min, max].
        FieldChain& range(double min, double max) requires std::is_arithmetic_v<M> {
            auto& f = builder_.list.back();
            f.number = [m = member()](const T& t) { return static_cast<double>(t.*m); };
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
        M T::*member() const { return reinterpret_cast<M T::*>(builder_.lastMember_); }
        TypeBuilder& builder_;
    };

    template <class M, class B>
    requires std::is_base_of_v<B, T> FieldChain<M> field(std::string name, M B::*member) {
        Fields<T>::field(std::move(name), member);
        M T::*m = member;
        static_assert(sizeof(m) <= sizeof(lastMember_));
        lastMember_ = reinterpret_cast<int T::*>(m);
        return FieldChain<M>(*this);
    }

    // A field read and written through a getter and a setter, for components that keep an
    // invariant (a slider's value inside its range).
    template <class C, class M, class P>
    requires std::is_base_of_v<C, T> TypeBuilder& property(std::string name, M (C::*get)() const,
                                                           void (C::*set)(P)) {
        using V = std::remove_cvref_t<M>;
        this->list.push_back({std::move(name), Codec<V>::name(),
                              [get, set](T& t, const Json& j, DecodeContext& cx) {
                                  V v = (t.*get)();
                                  const auto before = cx.errors.size();
                                  Codec<V>::decode(j, v, cx);
                                  if (cx.errors.size() == before) (t.*set)(v);
                              },
                              [get](const T& t, const EncodeContext& cx) {
                                  return Codec<V>::encode((t.*get)(), cx);
                              }});
        return *this;
    }

    template <class C, class... P>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, void (C::*fn)(P...)) {
        PlainMethod plain = nullptr;
        if constexpr (sizeof...(P) == 0) plain = static_cast<PlainMethod>(fn);
        methods.push_back(
            {std::move(name),
             {ArgOf<std::remove_cvref_t<P>>::name()...},
             plain,
             argChecker<P...>(),
             [fn](Component& c, std::span<const Arg> args) {
                 T& self = static_cast<T&>(c);
                 callWithArgs<P...>(
                     [&](auto&&... a) { (self.*fn)(std::forward<decltype(a)>(a)...); }, args,
                     std::index_sequence_for<P...>{});
             }});
        return *this;
    }
    std::vector<MethodInfo> methods;

  private:
    int T::*lastMember_ = nullptr;
};

// Every registered component type, enumeration, session root and static operation.
class Registry {
  public:
    static Registry& instance();

    template <class T>
    bool addComponent(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

    // A named root for scenario paths ("session", "save"): reads and writes a whole record.
    struct Root {
        std::function<Json(const EncodeContext&)> get;
        std::function<void(const Json&, DecodeContext&)> set;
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
    TypeBuilder<T> b;
    if constexpr (requires { T::reflect(b); }) T::reflect(b);
    for (auto& f : b.list) {
        FieldInfo info{f.name, f.typeName,
                       [d = f.decode](Component& c, const Json& j, DecodeContext& cx) {
                           d(static_cast<T&>(c), j, cx);
                       },
                       [e = f.encode](const Component& c, const EncodeContext& cx) {
                           return e(static_cast<const T&>(c), cx);
                       }};
        if (f.isSet)
            info.isSet = [s = f.isSet](const Component& c) { return s(static_cast<const T&>(c)); };
        if (f.number) {
            info.number = [n = f.number](const Component& c) {
                return n(static_cast<const T&>(c));
            };
            info.min = f.min;
            info.max = f.max;
        }
        type->fields.push_back(std::move(info));
    }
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
// methods.
#define RESCUE_REGISTER(Type) RESCUE_REGISTER_AS(Type, #Type)
#define RESCUE_REGISTER_AS(Type, Name)                          \
    [[maybe_unused]] static const bool rescueRegistered##Type = \
        ::rescue::Registry::instance().addComponent<Type>(Name)

}  // namespace rescue

#include "platform/codecs.h"
