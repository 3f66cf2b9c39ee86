#pragma once
// On the helicopter's water container: filling it when it dips into the pool.
#include "platform/behaviour.h"
#include "platform/scene_check.h"

namespace rescue {

class ContainerInwater : public Behaviour {
  public:
    Ref<GameObject> Helicopter;  // carries the helicopter's PlayerActive

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    static void reflect(TypeBuilder<ContainerInwater>& t);
    static void check(const ContainerInwater& self, SceneCheckReport& report);
};

}  // namespace rescue
