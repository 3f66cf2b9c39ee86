/*
 * Picks the scene objects for the chosen vehicle once, at start; a later change of CurrentPlayer
 * has no effect here. Choice 1 leaves p2 and heli as the scene set them.
 */
#include "robot/player_activation.h"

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
    // All four are required because start uses them without a null check.
    t.field("p1", &PlayerActivation::p1)
        .required()
        .field("p2", &PlayerActivation::p2)
        .required()
        .field("Firebrgade", &PlayerActivation::Firebrgade)
        .required()
        .field("heli", &PlayerActivation::heli)
        .required();
}

RESCUE_REGISTER(PlayerActivation);

}  // namespace rescue
