#pragma once
// The helicopter's mission behaviour: landing in finish points (objective, second animal group,
// hand-over to the robot), the water controls at fire points, and the water, pump and height
// operations of its control panel.
#include "platform/behaviour.h"
#include "platform/physics.h"
#include "rescue/finish_landing.h"
#include "session/level_data.h"

namespace rescue {

class GameController;

class HelicopterActive : public Behaviour, public FinishPointLander {
  public:
    Playerrobot p1;
    Playercar p2;
    Ref<GameController> gc;  // found at start
    List<Ref<Transform>> corners;
    Ref<GameObject> water1, watercam, dRVcam, waterpump;

    // Every scene reference is set; finds the level scene's controller.
    void start() override;
    // Finish points and fire points.
    void onTriggerStay(Collider& other) override;
    // Leaving a finish point: the next entry is a new landing.
    void onTriggerExit(Collider& other) override;
    // Fully inside a finish point it has not yet landed in since entering.
    bool landsIn(const Collider& volume) const override;

    // The robot is placed at its next placement and gets the controls.
    void RobotActive();
    void WaterEffect();
    void NoWaterEffect();
    // The helicopter's world height, keeping X and Z.
    void TransformY(float n);
    void Pumprotator();
    void Pumprotator2();
    // Pushes the pump up once and frees its height; at or below 0 the hover set holds it again.
    void PumpOut();
    void OnPumpBtnUp();

    static void reflect(TypeBuilder<HelicopterActive>& t);
    static void check(const HelicopterActive& self, SceneCheckReport& report);

  private:
    Level_Data& level() const;
    void land(Collider& finishPoint);
    void releaseSecondAnimalGroup();

    LandingLatch landing_;
};

}  // namespace rescue
