#pragma once
// A simple walker on the standard "Vertical" and "Horizontal" axes, with "Walk" and "Run"
// animator integers (left Shift runs forwards, right Shift backwards).
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/physics.h"

namespace rescue {

class playermovement : public Behaviour {
  public:
    float inputdelay = 0.1f;
    float forwardvelocity = 10;
    float turnvelocity = 100;
    float lrvelocity = 50;
    float moveSpeed = 1;
    Ref<Animator> anim;
    float forwardInput = 0;
    float turnInput = 0;
    float lrInput = 0;
    quat targetrotation{1, 0, 0, 0};
    Ref<RigidBody> rb;
    RoutineHandle coroutine;
    Ref<AudioSource> walkclip;

    void start() override;
    void fixedUpdate() override;

    void GetInput();
    // Nothing moves inside the forward dead zone, whatever the sideways input.
    void Walk();

    static void reflect(TypeBuilder<playermovement>& t);
};

}  // namespace rescue
