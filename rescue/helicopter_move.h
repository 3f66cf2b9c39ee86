#pragma once
// Flies the helicopter: the touch joystick steers and drives it forward, the climb and descend
// buttons tilt it and free its height while they are held; a release levels it and holds the
// height again.
#include "platform/behaviour.h"
#include "platform/physics.h"

namespace rescue {

class HelicopterMove : public Behaviour {
  public:
    float speed = 15;      // world units per second at full stick
    Ref<RigidBody> rb;     // looked up on this object at start
    float upforce = 0;     // of the last climb (1000) or descend (-1000) command
    float speedy = 0.01f;  // degrees of roll per unit of stick per physics step

    // Takes the rigid body of this object and switches its gravity off.
    void start() override;
    // Moves along the helicopter's own forward axis and yaws and rolls it from the stick.
    void fixedUpdate() override;

    // Climb button pressed: an upward push, nose up by 5 degrees, vertical position free.
    void UpMove();
    // Descend button pressed: a downward push, nose down by 5 degrees, vertical position free.
    void FlyUpDown();
    // Climb button released: the nose back down and the hover set again.
    void OnButtonUp();
    // Descend button released: the nose back up and the hover set again.
    void OnButtonDown();

    static void reflect(TypeBuilder<HelicopterMove>& t);

  private:
    void push(float force, float pitch);
    void release(float pitch);
};

}  // namespace rescue
