#pragma once
// The minimap overlay: one follow target per world, and a marker component per shown object.
#include <vector>

#include "platform/object.h"

namespace rescue {

// Marks its object on the minimap. Drawn while `shown`, enabled and active in the hierarchy.
class MinimapMarker : public Component {
  public:
    bool shown = true;

    void show() { shown = true; }
    void hide() { shown = false; }
    bool visible() const { return shown && isActiveAndEnabled(); }

    static void reflect(TypeBuilder<MinimapMarker>& t);
};

namespace Minimap {
// The transform the minimap centres on; nullptr clears it.
void setFollow(Transform* target);
// The follow target, or nullptr when none is set or it was destroyed.
Transform* follow();

// The marker of `object`; throws MissingReference when it carries none.
MinimapMarker& markerOf(GameObject& object);
void showMarker(GameObject& object);
void hideMarker(GameObject& object);
// Switches the marker component itself on (the game's "enable a marker").
void enableMarker(GameObject& object);

// Markers drawn now, in object order.
std::vector<MinimapMarker*> visibleMarkers();
}  // namespace Minimap

}  // namespace rescue
