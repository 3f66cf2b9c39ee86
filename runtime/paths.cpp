// Texts of references and values: object paths for people, serials for copies, log-line values.
#include <algorithm>

#include "platform/log.h"
#include "runtime/world.h"

namespace rescue {

namespace {

// "[k]" counts from 0 among live siblings of the same name; the first of a name has no index.
std::string pathSegment(const GameObject& object) {
    // Roots have no parent, so their siblings are the world's root list. Only siblings ahead of
    // the object raise its rank, and destroyed ones are passed over: the third live "Crate" in a
    // list becomes "Crate[2]", and "Crate[1]" once the first is destroyed.
    const Transform* parent = object.transform().parent();
    const auto& siblings = parent ? parent->children() : object.world().roots();
    int rank = 0;
    for (const Transform* s : siblings) {
        if (&s->gameObject() == &object) break;
        if (!s->gameObject().destroyed() && s->name() == object.name()) ++rank;
    }
    return rank == 0 ? object.name() : object.name() + "[" + std::to_string(rank) + "]";
}

// Only arrays of two to four numbers count as vectors; [5], or an array holding a string, prints
// as an ordinary list.
bool isVector(const Json& v) {
    return v.is_array() && v.size() >= 2 && v.size() <= 4 &&
           std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
}

}  // namespace

// Climbs from the object to its root, then joins the segments in reverse, so the text starts with
// a slash, as in "/Level/Crate[1]". Each segment scans that level's siblings, so the cost grows
// with their number.
std::string objectPath(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o;) {
        chain.push_back(o);
        const Transform* p = o->transform().parent();
        o = p ? &p->gameObject() : nullptr;
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + pathSegment(**it);
    return path;
}

// No object encodes as JSON null in both modes. Path mode returns before the component is looked
// at, so its text names the object alone.
Json EncodeContext::reference(const GameObject* object, const Component* component) const {
    if (!object) return nullptr;
    if (mode == Mode::Path) return objectPath(*object);
    Json j = {{"ref", "@" + std::to_string(object->serial())}};
    if (component) j["component"] = component->typeName();
    return j;
}

// Strings come out without quotes, inside lists too: ["a", null] gives "[a, null]". JSON objects
// reach the default case and are dumped as JSON.
std::string describeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return toText(value.get<bool>());
        case Json::value_t::number_integer:
            return toText(value.get<long long>());
        case Json::value_t::number_unsigned:
            return toText(value.get<unsigned long long>());
        case Json::value_t::number_float:
            return toText(value.get<double>());
        case Json::value_t::string:
            return value.get<std::string>();
        case Json::value_t::array: {
            // Vector elements are read as float, so an integer such as 16777217 prints from its
            // rounded value 16777216.
            if (isVector(value)) {
                auto at = [&](std::size_t i) { return value[i].get<float>(); };
                if (value.size() == 2) return toText(vec2(at(0), at(1)));
                if (value.size() == 3) return toText(vec3(at(0), at(1), at(2)));
                return toText(vec4(at(0), at(1), at(2), at(3)));
            }
            std::string s = "[";
            for (std::size_t i = 0; i < value.size(); ++i)
                s += (i ? ", " : "") + describeJson(value[i]);
            return s + "]";
        }
        default:
            return value.dump();
    }
}

}  // namespace rescue
