#pragma once
// What a behaviour expects of the scene it sits in, checked by `rescue check` on a loaded scene
// that never runs a frame. Field options (`required()`, `range()`) are reported without code;
// anything else goes in a static `check` beside `reflect`, picked up when the type registers:
//
//   static void check(const GameController& self, SceneCheckReport& report) {
//       if (self.Levels.empty()) report.problem("Levels", "no level records");
//   }
//
// No hook has run, so no object is active in the hierarchy yet: checks read scene fields and
// objects, and find others with the *InScene helpers below (findWithTag and findFirst see nothing
// there). An exception thrown by a check (an empty reference used) is reported as a problem.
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
