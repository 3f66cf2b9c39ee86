#pragma once
// The water jet: a fire it touches dies a few seconds later, the fire bar drops, and when the
// whole group is out the next group is lit and one objective is reported.
#include "platform/behaviour.h"
#include "platform/scene_check.h"

namespace rescue {

class GameController;

class WaterParticlesEffect : public Behaviour {
  public:
    Ref<GameController> gc;  // found at start

    void start() override;
    void onTriggerEnter(Collider& other) override;
    // The end of one fire, 5 s after its hit.
    void FireOff();
    void FireBlownText();

    static void reflect(TypeBuilder<WaterParticlesEffect>& t);
    static void check(const WaterParticlesEffect& self, SceneCheckReport& report);
};

}  // namespace rescue
