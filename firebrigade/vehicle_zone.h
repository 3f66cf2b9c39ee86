#pragma once
// What the vehicles' mission behaviours share about zones and hovering: the four-corner test that
// decides a vehicle stands fully inside a volume, and the hover set of constraint flags.
#include "platform/physics.h"
#include "platform/ref.h"

namespace rescue {

// Freeze position Y and rotation X, Y and Z (116): a vehicle holding its altitude. Climb and
// descend commands clear only Freeze::PositionY; releasing them sets the whole set again.
inline constexpr int kHoverSet = Freeze::HoverSet;

// Whether corners 0, 1, 2 and 3 (in that order, stopping at the first outside) all lie inside the
// world bounds of `zone`, taken afresh for each corner. Fewer than four corners throw OutOfRange.
bool fourCornersInside(const List<Ref<Transform>>& corners, const Collider& zone);

// Replaces the body's constraint flags with the hover set.
void setHoverSet(RigidBody& body);
// Clears only the freeze-position-Y flag, keeping the others (a climb or descend command).
void releaseHoverHeight(RigidBody& body);

}  // namespace rescue
