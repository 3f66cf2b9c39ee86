#pragma once
// Take-off and landing of a robot: capsule laid along its forward axis or upright, the flying
// layer of its animator blended in or out, walking or flight controls handed the robot.
#include "platform/animator.h"
#include "platform/behaviour.h"
#include "platform/physics.h"

namespace rescue {

class GroundFlyTransformation : public Behaviour {
  public:
    float animweight = 0;
    Ref<RigidBody> rb;
    RoutineHandle coroutine;
    float upforce = 0;
    Ref<GameObject> joystikground;
    Ref<GameObject> joystikfly;
    Ref<GameObject> upbtn;
    Ref<GameObject> downbtn;
    Ref<GameObject> groundbtn;
    Ref<GameObject> flybtn;
    Ref<Animator> anim;

    // Logs the robot's pitch, takes its body and animator, hides the flight controls.
    void start() override;

    void RobotFly();
    void RobotDown();
    // Layer 1 up by 0.05 every 0.01 s while below 1; down by 0.5 every 0.1 s while above 0.
    // The weight is never clamped.
    Routine Weight();
    Routine WeightDown();

    // Hooks for animation events and scene bindings.
    void RobotPos();
    void SetTransformminusY(float n);
    void SetTransformY(float n);
    void SetTransformYRobotonground(float n);
    void SetRotationX();
    void Walk() {}
    void Nowalk() {}
    void Flysound() {}
    void NoFlysound() {}

    static void reflect(TypeBuilder<GroundFlyTransformation>& t);
    static void check(const GroundFlyTransformation& self, SceneCheckReport& report);

  private:
    void setWorldY(float n);
};

}  // namespace rescue
