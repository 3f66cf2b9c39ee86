#pragma once
// Spinners of model parts: the main rotors turn about their own vertical axis, the tail rotor
// about its own side axis.
#include "platform/behaviour.h"

namespace rescue {

// 600 degrees per second about the local up axis, every frame.
class Rotat : public Behaviour {
  public:
    void update() override;
};

// 200 degrees per second about the local right axis, every frame.
class TailRotator : public Behaviour {
  public:
    void update() override;
};

// 10 degrees about the local up axis every physics step, whatever the step's length.
class RotatorOne : public Behaviour {
  public:
    void fixedUpdate() override;
};

}  // namespace rescue
