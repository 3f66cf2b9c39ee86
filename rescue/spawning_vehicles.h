#pragma once
// Parks the chosen vehicle at its level's place when the level scene starts.
#include "platform/behaviour.h"
#include "platform/scene_check.h"

namespace rescue {

class SpawningVehicles : public Behaviour {
  public:
    Ref<GameObject> watertanker;  // the fire-brigade vehicle
    Ref<GameObject> helicopter;
    // Two parking places per level: entry 2 (level - 1) for the tanker, the next for the
    // helicopter.
    List<Ref<Transform>> positions;

    // Moves the vehicle of CurrentPlayer 1 or 2 to its place in CurrentLevel 1 to 12.
    void start() override;

    static void reflect(TypeBuilder<SpawningVehicles>& t);
    static void check(const SpawningVehicles& self, SceneCheckReport& report);
};

}  // namespace rescue
