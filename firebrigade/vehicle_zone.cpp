/*
 * Tests whether a vehicle's four corners lie within a zone's bounds, and sets or loosens the
 * constraint flags that hold its altitude.
 */
#include "firebrigade/vehicle_zone.h"

#include "platform/object.h"

namespace rescue {

bool fourCornersInside(const List<Ref<Transform>>& corners, const Collider& zone) {
    for (std::size_t i = 0; i < 4; ++i)
        if (!zone.bounds().contains(corners[i]->position())) return false;
    return true;
}

void setHoverSet(RigidBody& body) { body.constraints = kHoverSet; }

void releaseHoverHeight(RigidBody& body) { body.constraints &= ~Freeze::PositionY; }

}  // namespace rescue
