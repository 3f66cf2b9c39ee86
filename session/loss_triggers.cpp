/*
 * Turns trigger callbacks into level events: two of the volumes compare the entering object's tag
 * and call GameLoose(0) on the shared game manager, while the third runs a list of subscriber
 * callbacks. A scene check reports a volume whose own object carries no collider marked as a
 * trigger.
 */
#include "session/loss_triggers.h"

#include <exception>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene_check.h"
#include "session/game_manager.h"

namespace rescue {

void Gameover::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (o.compareTag("bus") || o.compareTag("Robot")) GameManager::Instance().GameLoose(0);
}

void levelfailDrelo::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) GameManager::Instance().GameLoose(0);
}

void Checkpoint::onTriggerEnter(Collider&) {
    Log::info("Activate");
    // One failing subscriber does not keep the others from hearing it.
    for (auto& callback : CheckpointActivated) {
        try {
            // Calling an empty std::function throws std::bad_function_call, so an empty entry is
            // skipped here and never reaches the error log.
            if (callback) callback();
        } catch (const std::exception& e) {
            Log::error(name(), "/Checkpoint.CheckpointActivated: ", e.what());
        }
    }
}

RESCUE_REGISTER(Gameover);
RESCUE_REGISTER(levelfailDrelo);
RESCUE_REGISTER(Checkpoint);

void TriggerVolume::check(const TriggerVolume& self, SceneCheckReport& report) {
    // One trigger collider among several is enough; an object without colliders skips the loop and
    // is reported too.
    for (const Collider* collider : self.gameObject().getComponents<Collider>())
        if (collider->isTrigger) return;
    report.problem("", "needs a trigger collider on its own object");
}

}  // namespace rescue
