/*
 * Reports the level as lost through GameLoose(0) when the entering collider is tagged Robot, and
 * ignores other colliders.
 */
#include "firebrigade/robot_in_water.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "session/game_manager.h"

namespace rescue {

void RobotInWater::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Robot")) return;
    GameManager::Instance().GameLoose(0);
    Log::info("robot");
}

RESCUE_REGISTER(RobotInWater);

}  // namespace rescue
