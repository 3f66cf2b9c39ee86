#pragma once
// Flight of a robot in flying mode: joystick steering, climb and descend pushes with a pitch.
#include "platform/behaviour.h"
#include "platform/physics.h"

namespace rescue {

// The level-off step: undoes the climb pitch (+10 degrees about the robot's own right axis) and
// then the descend pitch (-10), clearing the session flag of each one undone.
void levelOffRobot(Transform& robot);

class FlyControls : public Behaviour {
  public:
    float speed = 10;
    Ref<RigidBody> rb;
    float upforce = 0;
    float speedy = 0.01f;
    float robotup = 0;
    float temp = 0;
    float x = 0, y = 0, z = 0;

    // Once in the behaviour's life, at its first enabling: takes the body, gravity off.
    void start() override;
    // Forward drive and turn from the virtual axes "Move" and "Turn", by the transform.
    void fixedUpdate() override;

    void UpMove();
    void FlyDown();
    // Both set the hover set as the whole constraint set.
    void OnButtonDown();
    void OnButtonUp();
    void OnJoyStikbtn();

    static void reflect(TypeBuilder<FlyControls>& t);
    static void check(const FlyControls& self, SceneCheckReport& report);
};

}  // namespace rescue
