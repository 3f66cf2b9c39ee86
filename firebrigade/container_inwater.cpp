/*
 * Reacts to the container entering and leaving colliders tagged "waterpool" by driving the
 * PlayerActive on the Helicopter object; other colliders are ignored.
 */
#include "firebrigade/container_inwater.h"

#include "firebrigade/player_active.h"
#include "platform/log.h"
#include "platform/require.h"
#include "session/game_manager.h"

namespace rescue {

void ContainerInwater::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("waterpool")) return;
    auto& gm = GameManager::Instance();
    auto& heli = requireComponent<PlayerActive>(Helicopter);
    Log::info("objectives on waterpoolenter :", gm.Objectives);
    heli.OnWaterFillBtn();
    if (gm.gametutorial2) Log::info("objectives on waterpoolenetr2 :", gm.Objectives);
    // Comes after OnWaterFillBtn(), so the object ends up inactive whatever that call did to it.
    heli.waterfillcall->setActive(false);
}

void ContainerInwater::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("waterpool")) return;
    auto& heli = requireComponent<PlayerActive>(Helicopter);
    Log::info("objectives on waterpoolexit :", GameManager::Instance().Objectives);
    // From here on the rope's box collider is solid instead of a mere trigger.
    requireComponent<BoxCollider>(heli.rope).isTrigger = false;
    heli.p2.waterfillbtn->setActive(false);
}

void ContainerInwater::reflect(TypeBuilder<ContainerInwater>& t) {
    t.field("Helicopter", &ContainerInwater::Helicopter).required();
}

// An empty reference is passed over here, as the field is already marked required; only an object
// lacking the component is reported.
void ContainerInwater::check(const ContainerInwater& self, SceneCheckReport& report) {
    if (self.Helicopter && !self.Helicopter->getComponent<PlayerActive>())
        report.problem("Helicopter", "carries no PlayerActive");
}

RESCUE_REGISTER(ContainerInwater);

}  // namespace rescue
