#pragma once
// A water volume that drowns the robot: the level is lost when a collider tagged "Robot" enters.
#include "platform/behaviour.h"

namespace rescue {

class RobotInWater : public Behaviour {
  public:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace rescue
