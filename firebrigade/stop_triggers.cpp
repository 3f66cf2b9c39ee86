/*
 * Holds moving parts at their stops. Each trigger handler picks a session flag by the tag of the
 * collider it meets, and a shared helper raises that flag and freezes the part's own body. Other
 * tags change nothing.
 */
#include "firebrigade/stop_triggers.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "session/game_manager.h"

namespace rescue {

namespace {
// Logs, sets the session's stop flag and freezes the part's own body on every axis.
void stopAt(Component& part, const char* text, bool& flag) {
    Log::info(text);
    // Raised before the body is looked up, so the session learns of the stop even when no
    // RigidBody is found.
    flag = true;
    if (auto* body = part.sibling<RigidBody>("needs a RigidBody to hold at its stop"))
        body->constraints = Freeze::All;
}
}  // namespace

void PumpCollider::onTriggerEnter(Collider& other) {
    auto& gm = GameManager::Instance();
    if (other.gameObject().compareTag("Uperpumpcol"))
        stopAt(*this, "Upper trigger enter", gm.Upperpumpcollider);
    else if (other.gameObject().compareTag("Lowerpumpcol"))
        stopAt(*this, "Lower trigger enter", gm.lowerpumpcollider);
}

void UpperCylinderCollider::onTriggerEnter(Collider& other) {
    auto& gm = GameManager::Instance();
    if (other.gameObject().compareTag("Uppercol"))
        stopAt(*this, "Upper trigger enter", gm.uppercylindercollider);
    else if (other.gameObject().compareTag("Lowercol"))
        stopAt(*this, "Lower trigger enter", gm.lowercylindercollider);
}

RESCUE_REGISTER(PumpCollider);
RESCUE_REGISTER(UpperCylinderCollider);
RESCUE_REGISTER(CylinderMove);

}  // namespace rescue
