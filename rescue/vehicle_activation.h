#pragma once
// The robot's mission behaviour: level start (vehicle model, rescue counters, the first animal
// group), boarding the vehicle, picking up and delivering animals and patients, the cage door,
// the helicopter's last rope task and the ambulance cut scene.
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/prefab.h"
#include "platform/scene_check.h"
#include "session/level_data.h"

namespace rescue {

class GameController;

class VehicleActivation : public Behaviour {
  public:
    PlayerRobot p1;
    PlayerCar p2;
    // Optional: the vehicle of each choice (entry CurrentPlayer-1); the level start takes the
    // chosen one as p2. Empty, p2 is the vehicle for both choices.
    List<PlayerCar> p2ByVehicle;
    Ref<GameController> gc;  // found at start
    Prefab Fireprefab;
    List<Prefab> Animals;
    List<Ref<GameObject>> Animalslisttwo;
    List<Ref<Transform>> robotpos;
    Ref<GameObject> watertank, helicopter;
    List<Ref<GameObject>> Tutoriapath1;
    Ref<GameObject> waterpoolcol, movetowatertxt;
    Ref<AudioSource> robotwalk;
    Ref<GameObject> Door_anim, amulance_car, cutScene, cutScene_cam;

    // Level start: every scene reference is set and the session holds the level and vehicle.
    void start() override;
    // The pending report of a left "playeractive" volume.
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void OnCageDoorOpen();
    void VehicleActive();
    void CamActiveOnVehicleActive();
    void RobotCameraOnSecondAnimal();
    void LastTask();
    void robotOff_Pexil();
    void TransformposY(float n);
    void VehicleActiveOnLast();
    void OnTurorialJoystik();
    void RobotWalk();
    void NoRobotWalk();

    static void reflect(TypeBuilder<VehicleActivation>& t);
    static void check(const VehicleActivation& self, SceneCheckReport& report);

  private:
    Level_Data& level() const;
    void releaseFirstAnimalGroup();
    void lightFireGroup();
    void deliver(Collider& other);
    void pickUp(GameObject& a);
    // Makes the current animal reachable: box collider, child 1 and marker component on.
    void makeCurrentAnimalReachable();

    bool lastTaskScheduled_ = false;  // the helicopter's last task is reported once
};

}  // namespace rescue
