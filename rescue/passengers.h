#pragma once
// The civilian side: passengers walk up to the bus while it waits in their volume and vanish when
// they touch it; the bus can be pushed sideways.
#include "platform/behaviour.h"
#include "platform/physics.h"

namespace rescue {

// On a waiting passenger with a trigger volume: walks up to the vehicle tagged "bus" while it is
// inside, one step per frame, stopping `minDis` short of it.
class passengermove : public Behaviour {
  public:
    Ref<Transform> bus;  // looked up on every trigger enter
    float moveseed = 1;  // world units per second
    float minDis = 0.9f;
    bool busseen = false;

    void awake() override;
    // While the bus is seen, one walking step per frame, each taken on the next frame.
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    // One step: face the bus about the vertical axis, then walk unless already close.
    Routine Busfound();
    // Busfound by name.
    void StartBusfound() { startRoutine(Busfound()); }

    static void reflect(TypeBuilder<passengermove>& t);
};

// Removes a passenger that touches its body, with a log line.
class PasengerCollision : public Behaviour {
  public:
    void onCollisionEnter(const Collision& collision) override;
};

// Removes a passenger that touches its body, silently.
class Colliderpassenger : public Behaviour {
  public:
    void onCollisionEnter(const Collision& collision) override;
};

// Pushes its object along its own X axis while the horizontal input is held to the right.
class BusMove : public Behaviour {
  public:
    float inputdelay = 0.1f;  // dead zone: input at or below it moves nothing
    float speed = 5;          // world units per second at full input
    float Rightinput = 0;     // last input read

    void fixedUpdate() override;
    void update() override;
    void GetInput();

    static void reflect(TypeBuilder<BusMove>& t);
};

}  // namespace rescue
