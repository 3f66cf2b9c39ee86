#pragma once
// The mission and control behaviour of the player's rescue vehicle, the fire-brigade tanker
// (CurrentPlayer 1) or the helicopter (2): the water cannon's aim, the control handlers, the
// hand-over to the robot, water and pump, the zone triggers and the guided first levels.
// Controls are in player_active.cpp, water and pump in player_active_water.cpp, zones in
// player_active_zones.cpp, the guided-level demonstration in player_active_tutorial.cpp.
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/physics.h"
#include "platform/scene_check.h"
#include "platform/ui.h"
#include "rescue/finish_landing.h"
#include "session/level_data.h"

namespace rescue {

class GameController;

class PlayerActive : public Behaviour, public FinishPointLander {
  public:
    Playerrobot p1;
    Playercar p2;
    Ref<GameController> gc;  // found at start
    List<Ref<Transform>> corners;
    Ref<GameObject> water1;
    List<Ref<GameObject>> Tutoriapath1;
    Ref<GameObject> watercam, dRVcam, waterpump, rope, animalrope, MainRotar, CylinderUp, pumprotar,
        water, Cage, waterpool, waterfilcol, tutorialcam;
    Ref<Transform> cagepos;
    Ref<GameObject> cagedownbtn, Uppercylindercollider, lowerpumpcollider, cagedoor,
        animaltriggercollider, pumpcamera;
    Ref<Slider> waterfillslider;
    Ref<GameObject> fireblowntext;
    Ref<Slider> fireBar;
    Ref<GameObject> movetocagetxt, trandform2helibtn, transform2helitxt, helicopter, tankercontrols,
        tankerwatercontrols, helicontrols, helipadkit, helicoptercam, tankercam;
    Ref<Transform> heliposition;
    Ref<GameObject> CubeFront, CubeBack, cubefront10, cubeback10, cubefront12, cubeback12;
    Ref<GameObject> waterfillcall;
    Ref<AudioSource> watertanksound;

    bool is_MainRotarMove_Right = false;
    bool is_MainRotarMove_left = false;
    bool is_CylinderUpmove = false;
    bool is_CylinderDownmove = false;
    bool isFireStop = false;        // reset the cannon's aim on the next frame
    float xZ = 0;                   // elevation of CylinderUp, degrees
    float x = 0, y = 0, z = 0.03f;  // water level step

    // Every scene reference is set; the session holds the level and vehicle being played.
    void start() override;
    // Aims the water cannon from the held controls.
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    // The helicopter fully inside a finish point it has not yet landed in since entering.
    bool landsIn(const Collider& volume) const override;

    // Hold controls of the cannon.
    void OnpointerDown_is_MoveRight() { is_MainRotarMove_Right = true; }
    void onpointerup_is_MoveRight() { is_MainRotarMove_Right = false; }
    void OnpointerDown_is_MoveLeft() { is_MainRotarMove_left = true; }
    void onpointerup_is_MoveLeft() { is_MainRotarMove_left = false; }
    void OnPointerDown_is_Move_up() { is_CylinderUpmove = true; }
    void OnPointerUp_is_Move_up() { is_CylinderUpmove = false; }
    void OnPointerDown_is_Down() { is_CylinderDownmove = true; }
    void OnPointerUp_is_Down() { is_CylinderDownmove = false; }
    void OnCageUpButton();
    void OnCageDownButton();
    void OnTransform2Helibtn();
    void WaterTankSound();
    void RobotActive();
    void Robot_Active();
    void TransformY(float n);
    // Bound by the scene; they do nothing.
    void MainRotarMove() {}
    void MainRotarMovelft() {}
    void CylinderUpmove() {}
    void CylinderDownmove() {}
    void LastTaskComplete() {}

    // Water and pump.
    void WaterEffect();
    void NoWaterEffect();
    void Pumprotator();
    void Pumprotator2();
    void PumpOut();
    void OnPumpBtnUp();
    void PumprotarUpmove();
    void PumprotarDownmove();
    void OnWaterContainerDownBtn();
    void FreezeRigidbodyPosition();
    void OnWaterFillBtn();
    void OnWaterContainerUpBtn();
    void UnFreezeRigidbodyPosition();
    Routine WaterFill();
    Routine WaterEmpty();
    void StartWaterFill() { startRoutine(WaterFill()); }
    void StartWaterEmpty() { startRoutine(WaterEmpty()); }

    // Zone steps.
    void path_points();
    void LasttaskOnlastpoint();
    void Ropedown();
    void BoriTransfer();
    void AnimalMoveOnCageDown();
    Routine CageDown();
    void StartCageDown() { startRoutine(CageDown()); }

    // Guided-level demonstration.
    void Tutorial();
    void NxtTutorial();
    void NxtTutorial1();
    void NxtTutorial2();
    void NxtTutorial3();
    void TutorialP2A();
    void TutorialP2B();
    void TutorialP2C();
    void TutorialP2D();
    void TutorialP2E();

    // The container's fill level: local scale Z of `water`.
    float waterLevel() const { return water->transform().localScale().z; }
    // Clears the four held-control flags (spraying ends).
    void clearHeldControls();

    static void reflect(TypeBuilder<PlayerActive>& t);
    static void check(const PlayerActive& self, SceneCheckReport& report);

  private:
    void handOver(bool lowerVehicle);
    // The parking steps shared by "parkingoff" and "finishpoint".
    void parkingStay(Collider& other, void (PlayerActive::*handOver)());
    void fireStay(Collider& other);
    void dropOff(Collider& other);
    void animalPick(Collider& other);
    void stopTankerEngine();
    Level_Data& level() const;

    LandingLatch landing_;  // the helicopter's finish-point landings
};

}  // namespace rescue
