#pragma once
// Spawns a water template at a point while its collider stays in the water-filling place.
#include "platform/behaviour.h"
#include "platform/prefab.h"

namespace rescue {

class WaterFilling : public Behaviour {
  public:
    Ref<Transform> t1;
    Prefab waterprefab;

    void onTriggerStay(Collider& other) override;
    static void reflect(TypeBuilder<WaterFilling>& t);
};

}  // namespace rescue
