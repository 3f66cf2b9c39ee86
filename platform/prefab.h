#pragma once
// A template object held by a scene field: a template file of content/templates/ (written
// {"template": "name"}) or an object of the scene to copy (a reference, {"ref": id}).
#include <string>

#include "platform/object.h"
#include "platform/reflect.h"

namespace rescue {

class Prefab {
  public:
    std::string templateName;
    Ref<GameObject> object;

    Prefab() = default;
    static Prefab fromTemplate(std::string name) {
        Prefab p;
        p.templateName = std::move(name);
        return p;
    }
    static Prefab fromObject(GameObject& o) {
        Prefab p;
        p.object = &o;
        return p;
    }

    // Set: a template name or a live object.
    explicit operator bool() const { return !templateName.empty() || bool(object); }
    // A new instance at a world pose, appended to the roots (or to `parent`'s children). Throws
    // MissingReference when unset; nullptr (error logged) when the template file is missing.
    GameObject* instantiate(vec3 position, quat rotation, Transform* parent = nullptr) const;

    friend bool operator==(const Prefab& a, const Prefab& b) {
        return a.templateName == b.templateName && a.object == b.object;
    }
};

template <>
struct ValueTraits<Prefab> {
    static ValueType make() {
        ValueType v = detail::basicValueType<Prefab>(ValueType::Kind::Template,
                                                     [] { return std::string("template object"); });
        v.element = &valueTypeOf<Ref<GameObject>>;
        v.at = [](void* p, std::size_t) -> void* { return &static_cast<Prefab*>(p)->object; };
        v.templateName = [](void* p) { return &static_cast<Prefab*>(p)->templateName; };
        return v;
    }
};

}  // namespace rescue
