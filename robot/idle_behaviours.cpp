/*
 * Registers three behaviours; Enableplayer alone reflects members, an object reference and an
 * empty method.
 */
#include "robot/idle_behaviours.h"

namespace rescue {

void Enableplayer::reflect(TypeBuilder<Enableplayer>& t) {
    t.field("go", &Enableplayer::go);
    t.method("Enable", &Enableplayer::Enable);
}

RESCUE_REGISTER(OnRobotJoystik);
RESCUE_REGISTER(Robotmove);
RESCUE_REGISTER(Enableplayer);

}  // namespace rescue
