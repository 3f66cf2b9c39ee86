#pragma once
// A template object held by a scene field: a template file of content/templates/ (written
// {"template": "name"}) or an object of the scene to copy (a reference, {"ref": id}).
#include <string>

#include "platform/codecs.h"
#include "platform/object.h"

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
struct Codec<Prefab> {
    static std::string name() { return "template object"; }
    static void decode(const Json& j, Prefab& out, DecodeContext& cx) {
        out = Prefab();
        if (j.is_null()) return;
        if (j.is_object() && j.contains("template")) {
            const Json& t = j["template"];
            if (!t.is_string() || t.get<std::string>().empty())
                return cx.error("expected a template name, got " + detail::jsonKind(t));
            out.templateName = t.get<std::string>();
            return;
        }
        Codec<Ref<GameObject>>::decode(j, out.object, cx);
    }
    static Json encode(const Prefab& p, const EncodeContext& cx) {
        if (!p.templateName.empty()) return Json{{"template", p.templateName}};
        return Codec<Ref<GameObject>>::encode(p.object, cx);
    }
};

}  // namespace rescue
