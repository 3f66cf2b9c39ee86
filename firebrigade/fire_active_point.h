#pragma once
// Shows the mission points of the vehicle being played (tanker or helicopter) at level start and
// hides the other vehicle's, with their minimap markers; picks the guided level's panel.
#include "platform/behaviour.h"

namespace rescue {

class FireActivePoint : public Behaviour {
  public:
    Ref<GameObject> watertankfirepoint, helicopterfirepoint;
    Ref<GameObject> watertankfinishpoint, helicopterfinishpoint;
    Ref<GameObject> watertankfinalfinishpoint, helicopterfinalfinishpoint;
    Ref<GameObject> watertankfinalfinishpoint2, helicopterfinalfinishpoint2;
    Ref<GameObject> watertankfinalfinishpoint3, helicopterfinalfinishpoint3;
    Ref<GameObject> helianimalpickpoint2, helianimalpickpoint3;

    // Every scene reference is set; the session holds the vehicle being played.
    void start() override;
    static void reflect(TypeBuilder<FireActivePoint>& t);
};

}  // namespace rescue
