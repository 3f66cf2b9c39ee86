#pragma once
// Switches on, at start, the objects of the vehicle the player chose.
#include "platform/behaviour.h"

namespace rescue {

class PlayerActivation : public Behaviour {
  public:
    Ref<GameObject> p1;
    Ref<GameObject> p2;
    Ref<GameObject> Firebrgade;
    Ref<GameObject> heli;

    // CurrentPlayer 2: p2 and heli on, p1 and Firebrgade off. 1: p1 and Firebrgade on. Any other
    // value changes nothing.
    void start() override;

    static void reflect(TypeBuilder<PlayerActivation>& t);
};

}  // namespace rescue
