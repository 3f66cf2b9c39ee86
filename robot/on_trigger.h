#pragma once
// A chaser: while the object tagged "player1" stays in its trigger volume it turns towards it
// about the vertical and walks up to it.
#include "platform/behaviour.h"

namespace rescue {

class OnTrigger : public Behaviour {
  public:
    Ref<Transform> player;
    float moveseed = 4;
    float maxDis = 3;
    float minDis = 0.9f;
    bool playerseen = false;

    // Finds the object tagged "player1" (a warning when there is none).
    void awake() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Playerfound();

    static void reflect(TypeBuilder<OnTrigger>& t);

  private:
    bool isPlayer(const Collider& other) const;
};

}  // namespace rescue
