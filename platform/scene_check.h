#pragma once
// What a behaviour expects of the scene it sits in, checked by `rescue check` on a loaded scene
// that never runs a frame. No hook has run, so no object is active in the hierarchy yet: checks
// read scene fields and objects, and find others with the *InScene helpers below (findWithTag and
// findFirst see nothing there).
//
//   static const bool checked = registerSceneCheck("GameController", [](const Component& c,
//                                                                        SceneCheckReport& report)
//                                                                        {
//       auto& gc = static_cast<const GameController&>(c);
//       if (gc.Levels.empty()) report.problem("Levels", "no level records");
//   });
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace rescue {

class SceneCheckReport {
  public:
    virtual ~SceneCheckReport() = default;
    // One problem of the checked component; `field` may be empty when it is about the whole
    // component. Printed as "FILE: object 'ID': field 'FIELD': MESSAGE".
    virtual void problem(std::string_view field, std::string_view message) = 0;
};

using SceneCheck = std::function<void(const Component&, SceneCheckReport&)>;

// Adds a check run on every component of the registered type `typeName`. An exception thrown by
// the check (an empty reference used, say) is reported as a problem of that component.
bool registerSceneCheck(std::string typeName, SceneCheck check);
// The checks registered for a type, in registration order.
const std::vector<SceneCheck>& sceneChecksFor(std::string_view typeName);

// Whether the object and all its parents are marked active in the scene file.
bool activeInScene(const GameObject& object);
// The first object active in the scene with this tag, in object order; nullptr when none.
GameObject* findWithTagInScene(std::string_view tag);
// The first enabled T on an object active in the scene, in object order; nullptr when none.
template <class T>
T* firstInScene() {
    T* found = nullptr;
    visitComponents(true, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c); t && c.enabled() && activeInScene(c.gameObject()))
            found = t;
        return found != nullptr;
    });
    return found;
}

}  // namespace rescue
