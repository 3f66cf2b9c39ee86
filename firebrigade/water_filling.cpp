/*
 * Instantiates waterprefab at t1's position and rotation on each stay call with a waterfill
 * collider, so one visit can spawn many copies.
 */
#include "firebrigade/water_filling.h"

#include "platform/physics.h"

namespace rescue {

void WaterFilling::onTriggerStay(Collider& other) {
    if (other.gameObject().compareTag("waterfill"))
        waterprefab.instantiate(t1->position(), t1->rotation());
}

void WaterFilling::reflect(TypeBuilder<WaterFilling>& t) {
    t.field("t1", &WaterFilling::t1)
        .required()
        .field("waterprefab", &WaterFilling::waterprefab)
        .required();
}

RESCUE_REGISTER(WaterFilling);

}  // namespace rescue
