#pragma once
// The helicopter's animal cage: the volume in front of it sends an animal to the door, the volume
// inside locks one animal in and gives the helicopter its controls back, and the water cage is
// hidden whenever the animal cage object is shown.
#include "platform/behaviour.h"
#include "platform/physics.h"

namespace rescue {

// A trigger volume in front of the cage: an animal walking in heads for the cage door.
class Animalcoming : public Behaviour {
  public:
    Ref<GameObject> cagedoor;

    void onTriggerEnter(Collider& other) override;

    static void reflect(TypeBuilder<Animalcoming>& t);
};

// The trigger volume inside the cage: takes one animal, then switches its own collider off.
class AnimalInside : public Behaviour {
  public:
    Ref<GameObject> animalposincage;  // where a caged animal sits, and its new parent

    void onTriggerStay(Collider& other) override;
    // The helicopter's joystick panel and camera.
    void OnanimalIn();

    static void reflect(TypeBuilder<AnimalInside>& t);
};

class cage_animal : public Behaviour {
  public:
    Ref<GameObject> water_cage;

    // Each time its object becomes active: hides the water cage.
    void onEnable() override;

    static void reflect(TypeBuilder<cage_animal>& t);
};

}  // namespace rescue
