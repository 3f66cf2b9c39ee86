#pragma once
// Finding, creating and destroying objects, and loading scenes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace rescue {

// First object active in the hierarchy with this tag, in object order; nullptr when none.
GameObject* findWithTag(std::string_view tag);
std::vector<GameObject*> findAllWithTag(std::string_view tag);
// First object active in the hierarchy with this name; nullptr when none.
GameObject* findByName(std::string_view name);

// Visits every live component in object order until `visit` returns true.
void visitComponents(bool includeInactive, const std::function<bool(Component&)>& visit);

// The first component of type T on an object active in the hierarchy, in object order.
template <class T>
T* findFirst() {
    T* found = nullptr;
    visitComponents(false, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) found = t;
        return found != nullptr;
    });
    return found;
}
template <class T>
std::vector<T*> findAll(bool includeInactive = false) {
    std::vector<T*> out;
    visitComponents(includeInactive, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
        return false;
    });
    return out;
}

// A new empty object, active, appended at the end of the roots (or of the parent's children).
GameObject& createObject(std::string name, Transform* parent = nullptr);
// An instance of content/templates/NAME.json; nullptr (with an error logged) when there is none.
GameObject* instantiate(std::string_view templateName, Transform* parent = nullptr);
// A copy of `original` and everything below it. References that point into the copied tree point
// into the copy.
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, vec3 position, quat rotation,
                        Transform* parent = nullptr);

// Destroys now (references become empty at once; memory goes at the end of the frame), or after
// `delay` seconds of scaled time.
void destroy(GameObject& object, float delay = 0);
// Destroys one component; it is removed at the end of the frame.
void destroy(Component& component);
// Keeps a root object across scene loads.
void keepAcrossLoads(GameObject& object);

// A background scene load: progress goes from 0 to 1 over several frames, then the scene switches.
// It holds at `kLoaded` (loaded, waiting to switch) through two frames' callbacks before that, so
// a loading bar that shows it full stays on screen for a whole frame.
struct SceneLoad {
    static constexpr float kLoaded = 0.9f;
    float progress = 0;
    bool done = false;
};

namespace SceneManager {
// Loads at the end of this frame. A name that is not letters, digits and '_' only, or that names no
// scene, is refused with an error and the scene stays.
void load(std::string_view name);
void load(int buildIndex);
std::shared_ptr<const SceneLoad> loadAsync(std::string_view name);
std::shared_ptr<const SceneLoad> loadAsync(int buildIndex);
std::string activeName();
// Index in content/build.json, or -1.
int activeIndex();
int buildCount();
}  // namespace SceneManager

}  // namespace rescue
