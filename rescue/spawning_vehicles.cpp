/*
 * Moves one of two vehicles to the position and rotation of a parking place, by searching the
 * level and player pairs for the one the session holds. A level or player outside the ranges
 * matches no pair, and both vehicles stay put.
 */
#include "rescue/spawning_vehicles.h"

#include <string>

#include "session/game_manager.h"

namespace rescue {

namespace {
constexpr int kLevels = 12;
}

void SpawningVehicles::start() {
    const GameManager& session = GameManager::Instance();
    for (int level = 1; level <= kLevels; ++level) {
        for (int player = 1; player <= 2; ++player) {
            if (session.CurrentLevel != level || session.CurrentPlayer != player) continue;
            // Places alternate tanker and helicopter: level 3 with player 2 reads 2 * 2 + 2 - 1 =
            // 5, and level 12 with player 2 reads 23, the highest index used.
            Transform& place = *positions[2 * (level - 1) + player - 1];
            Transform& vehicle = (player == 1 ? watertanker : helicopter)->transform();
            vehicle.setPosition(place.position());
            vehicle.setRotation(place.rotation());
        }
    }
}

void SpawningVehicles::reflect(TypeBuilder<SpawningVehicles>& t) {
    t.field("watertanker", &SpawningVehicles::watertanker)
        .required()
        .field("helicopter", &SpawningVehicles::helicopter)
        .required()
        .field("positions", &SpawningVehicles::positions);
}

void SpawningVehicles::check(const SpawningVehicles& self, SceneCheckReport& report) {
    if (self.positions.count() < 2 * kLevels)
        report.problem("positions",
                       "needs 24 parking places, has " + std::to_string(self.positions.count()));
}

RESCUE_REGISTER(SpawningVehicles);

}  // namespace rescue
