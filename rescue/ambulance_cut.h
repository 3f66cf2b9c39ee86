#pragma once
// Ends the ambulance cut scene when the ambulance reaches this trigger volume: the cut scene's
// camera and the volume go, and the player drives the vehicle again.
#include "platform/behaviour.h"
#include "platform/physics.h"
#include "platform/scene_check.h"

namespace rescue {

class Collider_Cut_ambulance : public Behaviour {
  public:
    Ref<GameObject> cam_cut, drv_controls, drv_cam, robot_cam, robot_control;
    Ref<GameObject> ambulance_tag;  // carries the box collider of the ambulance's stop

    // A collider of an object tagged "ambulance": the cut scene ends, once (this object goes).
    void onTriggerEnter(Collider& other) override;

    static void reflect(TypeBuilder<Collider_Cut_ambulance>& t);
    static void check(const Collider_Cut_ambulance& self, SceneCheckReport& report);
};

}  // namespace rescue
