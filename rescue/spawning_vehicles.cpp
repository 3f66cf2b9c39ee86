#include "rescue/spawning_vehicles.h"

#include "platform/scene_check.h"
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
            Transform& place = *positions[static_cast<std::size_t>(2 * (level - 1) + player - 1)];
            Transform& vehicle = (player == 1 ? watertanker : helicopter)->transform();
            vehicle.setPosition(place.position());
            vehicle.setRotation(place.rotation());
        }
    }
}

void SpawningVehicles::reflect(TypeBuilder<SpawningVehicles>& t) {
    t.field("watertanker", &SpawningVehicles::watertanker)
        .field("helicopter", &SpawningVehicles::helicopter)
        .field("positions", &SpawningVehicles::positions);
}

RESCUE_REGISTER(SpawningVehicles);

namespace {
[[maybe_unused]] const bool checked =
    registerSceneCheck("SpawningVehicles", [](const Component& c, SceneCheckReport& r) {
        auto& s = static_cast<const SpawningVehicles&>(c);
        if (!s.watertanker) r.problem("watertanker", "not set");
        if (!s.helicopter) r.problem("helicopter", "not set");
        if (s.positions.count() < 2 * kLevels)
            r.problem("positions",
                      "needs 24 parking places, has " + std::to_string(s.positions.count()));
    });
}  // namespace

}  // namespace rescue
