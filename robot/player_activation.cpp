#include "robot/player_activation.h"

#include "platform/scene_check.h"
#include "session/game_manager.h"

namespace rescue {

void PlayerActivation::start() {
    const int player = GameManager::Instance().CurrentPlayer;
    if (player == 2) {
        p2->setActive(true);
        p1->setActive(false);
        heli->setActive(true);
        Firebrgade->setActive(false);
    }
    if (player == 1) {
        p1->setActive(true);
        Firebrgade->setActive(true);
    }
}

void PlayerActivation::reflect(TypeBuilder<PlayerActivation>& t) {
    t.field("p1", &PlayerActivation::p1)
        .field("p2", &PlayerActivation::p2)
        .field("Firebrgade", &PlayerActivation::Firebrgade)
        .field("heli", &PlayerActivation::heli);
}

void PlayerActivation::check(const PlayerActivation& self, SceneCheckReport& report) {
    if (!self.p1) report.problem("p1", "not set");
    if (!self.p2) report.problem("p2", "not set");
    if (!self.Firebrgade) report.problem("Firebrgade", "not set");
    if (!self.heli) report.problem("heli", "not set");
}

RESCUE_REGISTER(PlayerActivation);

}  // namespace rescue
