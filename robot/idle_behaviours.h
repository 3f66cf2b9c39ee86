#pragma once
// Behaviours the robot scenes carry that do nothing: their steps are empty.
#include "platform/behaviour.h"

namespace rescue {

class OnRobotJoystik : public Behaviour {};

class Robotmove : public Behaviour {};

class Enableplayer : public Behaviour {
  public:
    Ref<GameObject> go;
    void Enable() {}
    static void reflect(TypeBuilder<Enableplayer>& t);
};

}  // namespace rescue
