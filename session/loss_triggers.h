#pragma once
// Trigger volumes of a level scene that lose the level or mark a checkpoint.
#include <functional>
#include <vector>

#include "platform/behaviour.h"

namespace rescue {

// A behaviour that reacts to colliders entering a trigger volume on its own object.
class TriggerVolume : public Behaviour {
  public:
    static void check(const TriggerVolume& self, SceneCheckReport& report);
};

// Loses the level when a collider tagged "bus" or "Robot" enters the volume.
class Gameover : public TriggerVolume {
  public:
    void onTriggerEnter(Collider& other) override;
};

// Loses the level when a collider whose object is tagged "Player" enters the volume.
class levelfailDrelo : public TriggerVolume {
  public:
    void onTriggerEnter(Collider& other) override;
};

// Logs "Activate" and raises CheckpointActivated when any collider enters the volume.
class Checkpoint : public TriggerVolume {
  public:
    // Parameterless callbacks, called in the order they were added.
    std::vector<std::function<void()>> CheckpointActivated;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace rescue
