#pragma once
// The stop triggers of the tanker's moving parts: the pump arm (PumpCollider) and the cannon's
// cylinder (UpperCylinderCollider) each freeze at the stop volume they meet and tell the session.
// CylinderMove marks the cylinder and does nothing.
#include "platform/behaviour.h"

namespace rescue {

class PumpCollider : public Behaviour {
  public:
    void onTriggerEnter(Collider& other) override;
};

class UpperCylinderCollider : public Behaviour {
  public:
    void onTriggerEnter(Collider& other) override;
};

class CylinderMove : public Behaviour {};

}  // namespace rescue
