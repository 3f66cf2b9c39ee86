/*
 * Waits for a collider whose object is tagged "ambulance", then swaps the active cameras and
 * controls in a single call. The robot's side is switched off and the driver's side on. The car to
 * release is found through the scene's first PlayerActive, whose own object must carry the
 * CarController.
 */
#include "rescue/ambulance_cut.h"

#include "firebrigade/player_active.h"
#include "platform/require.h"
#include "platform/vehicles.h"

namespace rescue {

void Collider_Cut_ambulance::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("ambulance")) return;
    requireComponent<BoxCollider>(ambulance_tag).setEnabled(false);
    cam_cut->setActive(false);
    gameObject().setActive(false);
    auto& pa = requireFirst<PlayerActive>();
    auto& car = requireComponent<CarController>(pa.gameObject());
    // CarController drives only while both flags are set; setting just one would leave the car
    // rolling to a stop.
    car.engineRunning = true;
    car.controlEnabled = true;
    pa.p2.controls->setActive(false);
    robot_cam->setActive(false);
    robot_control->setActive(false);
    drv_cam->setActive(true);
    drv_controls->setActive(true);
}

void Collider_Cut_ambulance::reflect(TypeBuilder<Collider_Cut_ambulance>& t) {
    using C = Collider_Cut_ambulance;
    t.field("cam_cut", &C::cam_cut)
        .required()
        .field("drv_controls", &C::drv_controls)
        .required()
        .field("drv_cam", &C::drv_cam)
        .required()
        .field("robot_cam", &C::robot_cam)
        .required()
        .field("robot_control", &C::robot_control)
        .required()
        .field("ambulance_tag", &C::ambulance_tag)
        .required();
}

void Collider_Cut_ambulance::check(const Collider_Cut_ambulance& self, SceneCheckReport& report) {
    // An unset reference is passed over here, since there is no object to search.
    if (self.ambulance_tag && !self.ambulance_tag->getComponent<BoxCollider>())
        report.problem("ambulance_tag", "needs a BoxCollider");
}

RESCUE_REGISTER(Collider_Cut_ambulance);

}  // namespace rescue
