#pragma once
// A water volume that drowns the robot: the level is lost when a collider tagged "Robot" enters.
#include "session/loss_triggers.h"

namespace rescue {

class RobotInWater : public TriggerVolume {
  public:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace rescue
