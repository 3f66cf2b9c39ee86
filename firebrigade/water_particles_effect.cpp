/*
 * Turns hits of the water jet into mission progress. A hit on a firecube lowers the fire bar,
 * switches the jet's collider off and schedules FireOff, which switches it on again and lowers the
 * session's Countfire. When that count reaches zero, FireOff lights the next group if the level
 * has one, reports an objective and gives view and controls back to the vehicle. Countfire and
 * FireActiveIndex live in GameManager, while the bar and the panels belong to PlayerActive.
 */
#include "firebrigade/water_particles_effect.h"

#include "firebrigade/player_active.h"
#include "frontend/game_tutorial.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/require.h"
#include "platform/scene.h"
#include "platform/vehicles.h"
#include "rescue/vehicle_activation.h"
#include "session/game_controller.h"
#include "session/game_manager.h"

namespace rescue {

namespace {
void show(const Ref<GameObject>& o) { o->setActive(true); }
void hide(const Ref<GameObject>& o) { o->setActive(false); }
Level_Data& levelOf(GameController& gc) {
    return gc.Levels[GameManager::Instance().CurrentLevel - 1];
}
}  // namespace

void WaterParticlesEffect::start() {
    Log::info("Current Player Is A:", GameManager::Instance().CurrentPlayer);
    gc = findFirst<GameController>();
}

void WaterParticlesEffect::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("firecube")) return;
    auto& gm = GameManager::Instance();
    // With no fire left to count the bar would divide by zero and the group never end.
    if (gm.Countfire < 1) return;
    // The fire object goes after 3 seconds, but it counts as out after 5, when FireOff lowers
    // Countfire.
    schedule(&WaterParticlesEffect::FireOff, 5);
    destroy(other.gameObject(), 3);
    Minimap::hideMarker(other.gameObject());
    // Off until FireOff, so this jet cannot hit a second fire while the first is still counted.
    if (auto* jet = sibling<BoxCollider>("needs a BoxCollider as its jet")) jet->setEnabled(false);
    Slider& bar = requireFirst<PlayerActive>().fireBar.get();
    const float v = bar.value();
    // Dividing by the fires still burning gives equal steps: with four fires the bar goes from 1
    // to 0.75, 0.5, 0.25 and 0, as Countfire falls from 4 to 1 between the hits.
    bar.setValue(v - v / static_cast<float>(gm.Countfire));
}

void WaterParticlesEffect::FireOff() {
    auto& gm = GameManager::Instance();
    if (auto* jet = sibling<BoxCollider>("needs a BoxCollider as its jet")) jet->setEnabled(true);
    --gm.Countfire;
    Log::info(gm.Countfire);
    if (gm.Countfire != 0) return;

    PlayerActive& vehicle = requireFirst<PlayerActive>();
    if (gm.CurrentPlayer == 1) vehicle.isFireStop = true;
    // Raised first, so below it is already the index of the next group. With three groups, 2
    // lights the last one and 3 lights none.
    ++gm.FireActiveIndex;
    const int groups = levelOf(requireFirst<GameController>()).firespawnpoint.count();
    if (gm.FireActiveIndex >= groups && gm.CurrentPlayer == 2) Log::info("Btn Call Here!!!!");
    if (gm.CurrentPlayer == 1 && gm.CurrentLevel == 6 && gm.FireActiveIndex == 3) {
        show(vehicle.trandform2helibtn);
        show(vehicle.transform2helitxt);
    }
    if (gm.FireActiveIndex < groups) {
        const auto index = gm.FireActiveIndex;
        gm.Countfire = levelOf(requireFirst<GameController>()).firespawnpoint[index].FireOnpos;
        Log::info(gm.Countfire, "ujjjjjj");
        // Refilled for the new group, though the bar is hidden further down until
        // PlayerActive::fireStay shows it again.
        vehicle.fireBar->setValue(1);
        const Firepos& group = levelOf(gc.get()).firespawnpoint[index];
        const Prefab& fire = requireFirst<VehicleActivation>().Fireprefab;
        // FireOnpos is both the new Countfire and the number of fires lit, so FireOnpositions
        // needs at least that many entries. A value of 3 uses entries 2, 1 and 0.
        for (int k = group.FireOnpos - 1; k >= 0; --k) {
            const Transform& at = group.FireOnpositions[k].get();
            fire.instantiate(at.position(), at.rotation());
        }
    }
    vehicle.fireBar->gameObject().setActive(false);
    show(vehicle.fireblowntext);
    schedule(&WaterParticlesEffect::FireBlownText, 4);
    gm.TaskComplete();
    if (gm.CurrentPlayer == 2) {
        vehicle.waterfillslider->gameObject().setActive(false);
        hide(vehicle.p2.watercontrols);
    }
    if (gm.CurrentPlayer == 2 && gm.gametutorial2) {
        auto& t2 = requireFirst<GameTutorial2>();
        hide(t2.Instruction[10]);
        show(t2.Instruction[11]);
    }
    // Reverts what fireStay did to stop the vehicle: controls shown, engine and control flags on,
    // body no longer kinematic.
    if (gm.CurrentPlayer == 1) {
        hide(vehicle.p2.waterthroughcontrols);
        show(vehicle.p2.controls);
        hide(vehicle.pumpcamera);
        auto& car = requireComponent<CarController>(vehicle.p2.obj);
        car.controlEnabled = true;
        car.engineRunning = true;
        requireComponent<RigidBody>(vehicle.p2.obj).isKinematic = false;
        vehicle.clearHeldControls();
    }
    if (gm.CurrentPlayer == 1 && gm.gametutorial) requireFirst<GameTutorial>().ShowInstruction(6);
    Log::info("Here");
    hide(vehicle.watercam);
    show(vehicle.dRVcam);
    show(vehicle.p2.cam);
    hide(vehicle.water1);
}

void WaterParticlesEffect::FireBlownText() { hide(requireFirst<PlayerActive>().fireblowntext); }

void WaterParticlesEffect::reflect(TypeBuilder<WaterParticlesEffect>& t) {
    t.field("gc", &WaterParticlesEffect::gc);
    t.method("FireOff", &WaterParticlesEffect::FireOff)
        .method("FireBlownText", &WaterParticlesEffect::FireBlownText);
}

void WaterParticlesEffect::check(const WaterParticlesEffect& self, SceneCheckReport& report) {
    // The jet works through onTriggerEnter, so a missing or solid BoxCollider is reported by the
    // scene check.
    const auto* jet = self.gameObject().getComponent<BoxCollider>();
    if (!jet || !jet->isTrigger)
        report.problem("", "needs a trigger BoxCollider on its own object");
}

RESCUE_REGISTER(WaterParticlesEffect);

}  // namespace rescue
