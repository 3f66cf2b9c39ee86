/*
 * Keeps the minimap's follow target for each world and switches the markers on objects. The target
 * lives in a world system, so the functions in Minimap act on whichever world is current when they
 * are called. Scenario JSON reads and writes that same reference through the "minimap" root.
 */
#include "platform/minimap.h"

#include "platform/scene.h"
#include "runtime/world.h"

namespace rescue {

// The quoted names are separate from the C++ ones, so renaming a member here need not change them.
void MinimapMarker::reflect(TypeBuilder<MinimapMarker>& t) {
    t.method("Show", &MinimapMarker::show)
        .method("Hide", &MinimapMarker::hide)
        .field("shown", &MinimapMarker::shown);
}

RESCUE_REGISTER(MinimapMarker);

namespace {

class MinimapSystem : public WorldSystem {
  public:
    Ref<Transform> follow;
};

// Runs during static initialisation; the factory gives a world its own MinimapSystem.
[[maybe_unused]] const bool minimapSystemRegistered =
    registerSystem([](World&) { return std::make_unique<MinimapSystem>(); });

// Throws instead of returning null, so callers use the reference unchecked.
MinimapSystem& minimap() {
    auto* s = World::current().system<MinimapSystem>();
    if (!s) throw std::logic_error("the minimap system is not registered");
    return *s;
}

// "minimap.follow" in scenarios: the follow target's object path, or null.
[[maybe_unused]] const bool minimapRootRegistered = [] {
    addJsonRoot("minimap", {[](const EncodeContext& cx) {
                                Json j = Json::object();
                                j["follow"] = encode(minimap().follow, cx);
                                return j;
                            },
                            [](const Json& j, DecodeContext& cx) {
                                if (!j.is_object())
                                    return cx.error("expected {\"follow\": reference}");
                                // A key that is absent leaves its value alone: an empty object
                                // keeps the current target. An unknown key is reported and the
                                // loop goes on, so push and pop must stay paired.
                                for (auto it = j.begin(); it != j.end(); ++it) {
                                    cx.push(it.key());
                                    if (it.key() == "follow")
                                        decode(it.value(), minimap().follow, cx);
                                    else
                                        cx.error("unknown field");
                                    cx.pop();
                                }
                            }});
    return true;
}();

}  // namespace

namespace Minimap {

void setFollow(Transform* target) { minimap().follow = target; }

Transform* follow() { return minimap().follow.tryGet(); }

// An object without a marker raises MissingReference with the object's name, so show, hide and
// enable do not fail silently.
MinimapMarker& markerOf(GameObject& object) {
    if (auto* m = object.getComponent<MinimapMarker>()) return *m;
    throw MissingReference("object '" + object.name() + "' has no MinimapMarker");
}

void showMarker(GameObject& object) { markerOf(object).show(); }

void hideMarker(GameObject& object) { markerOf(object).hide(); }

// Sets the component's enabled state and does not call show().
void enableMarker(GameObject& object) { markerOf(object).setEnabled(true); }

// Builds a new list on each call. The plain pointers do not keep the markers alive.
std::vector<MinimapMarker*> visibleMarkers() {
    std::vector<MinimapMarker*> out;
    for (MinimapMarker* m : findAll<MinimapMarker>(false))
        if (m->visible()) out.push_back(m);
    return out;
}

}  // namespace Minimap

}  // namespace rescue
