#pragma once
// Field values as JSON: scene files, scenario paths, copies of objects and record texts all read
// and write values through these functions, guided by each field's ValueType.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect.h"

namespace rescue {

using Json = nlohmann::ordered_json;
class JsonView;

// A reference of a flat document (runtime/json_input.h) as read, before its object exists:
// {"ref": id} or {"ref": id, "component": Type}; `error` says why the value is not one.
struct RefRequest {
    std::string_view id;
    std::string_view component;
    std::string error;
};

// Where the object a reference finds goes: a reference field, or a binding's target or argument.
struct RefTarget {
    enum class Kind : unsigned char { Value, BindingTarget, BindingArg };
    Kind kind = Kind::Value;
    const ValueType* type = nullptr;  // Value: the reference's type
    void* out = nullptr;              // Value: the reference; bindings: the Binding
};

// The request for a {"ref": id} value, with the problem when it is not one.
RefRequest flatRequest(const JsonView& j);
// Binds `object` to `target`; returns why it does not fit, or "".
std::string assignReference(const RefTarget& target, std::string_view component,
                            GameObject& object);

// Where a decoded value is going, and what went wrong on the way.
class DecodeContext {
  public:
    virtual ~DecodeContext() = default;
    // Records a problem at the current field path; decoding goes on.
    void error(const std::string& message);
    // Resolves a reference: {"ref": id}, {"ref": id, "component": Type} or an object path text.
    // `assign` binds the found object and returns an error text, or "" when it fits.
    virtual void reference(const Json& refJson, std::function<std::string(GameObject&)> assign) = 0;
    // The same for values of a flat document: no closure, nothing copied. Only the scene
    // loader reads those; other contexts refuse them.
    virtual void flatReference(const RefRequest& ref, const RefTarget& target);

    void push(std::string segment) { path_.push_back(std::move(segment)); }
    void pop() { path_.pop_back(); }
    std::string path() const;
    virtual void report(const std::string& path, const std::string& message);

    std::vector<std::string> errors;

  private:
    std::vector<std::string> path_;
};

// Decoding where references cannot be resolved: the progress file, preference texts.
class TextDecodeContext : public DecodeContext {
  public:
    void reference(const Json&, std::function<std::string(GameObject&)>) override {
        error("references cannot be read from text");
    }
};

// How references are written: as object paths (for people) or as run-unique serials (for copies).
class EncodeContext {
  public:
    enum class Mode { Path, Serial };
    explicit EncodeContext(Mode mode = Mode::Path) : mode(mode) {}
    Json reference(const GameObject* object, const Component* component) const;
    Mode mode;
};

// The value's text in a log line: %.7g floats, True/False, "(x, y, z)" vectors.
std::string describeJson(const Json& value);
// "a boolean", "an integer", "a list", ... for messages.
std::string jsonKind(const Json& j);
std::string jsonKind(const JsonView& j);
// An integer, or a float with no fraction.
bool integralNumber(const Json& j);
bool integralNumber(const JsonView& j);

// A value of `type` at `value`.
void decodeValue(const ValueType& type, const Json& j, void* value, DecodeContext& cx);
void decodeValue(const ValueType& type, const JsonView& j, void* value, DecodeContext& cx);
Json encodeValue(const ValueType& type, const void* value, const EncodeContext& cx);

// A field of the record or component at `owner` (as its own type: TypeInfo::self for a
// component).
void decodeField(const FieldInfo& field, void* owner, const Json& j, DecodeContext& cx);
Json encodeField(const FieldInfo& field, const void* owner, const EncodeContext& cx);
void decodeField(const FieldInfo& field, Component& owner, const Json& j, DecodeContext& cx);
void decodeField(const FieldInfo& field, Component& owner, const JsonView& j, DecodeContext& cx);
Json encodeField(const FieldInfo& field, const Component& owner, const EncodeContext& cx);

// Decodes the members present in `j`; members missing from it keep their values.
void decodeFields(const std::vector<FieldInfo>& fields, const Json& j, void* owner,
                  DecodeContext& cx, const char* what);

// A scenario root of the runtime's own ("prefs", "ads", "minimap"), read and written as JSON.
struct JsonRoot {
    std::function<Json(const EncodeContext&)> get;
    std::function<void(const Json&, DecodeContext&)> set;
};
bool addJsonRoot(std::string name, JsonRoot root);
// A whole root, record roots through their value type.
Json readRoot(const Registry::Root& root, const EncodeContext& cx);
void writeRoot(const Registry::Root& root, const Json& j, DecodeContext& cx);

template <class T>
void decode(const Json& j, T& out, DecodeContext& cx) {
    decodeValue(valueTypeOf<T>(), j, &out, cx);
}
template <class T>
Json encode(const T& value, const EncodeContext& cx = EncodeContext{}) {
    return encodeValue(valueTypeOf<T>(), &value, cx);
}

}  // namespace rescue
