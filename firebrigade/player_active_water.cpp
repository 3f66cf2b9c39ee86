// PlayerActive: the spray step, the helicopter's fill cycle, the pump and the pump arm.
#include "firebrigade/player_active.h"
#include "firebrigade/vehicle_zone.h"
#include "frontend/game_tutorial.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/require.h"
#include "session/game_controller.h"
#include "session/game_manager.h"

namespace rescue {

namespace {
void show(const Ref<GameObject>& o) { o->setActive(true); }
void hide(const Ref<GameObject>& o) { o->setActive(false); }
// Changes the depth of the scale alone; for the water object that is its fill level.
void setZ(GameObject& o, float z) {
    vec3 s = o.transform().localScale();
    o.transform().setLocalScale({s.x, s.y, z});
}
}  // namespace

// One spray step. The tanker just shows water and camera, without using any up; the helicopter
// drains its container and, once empty, is sent back to the pool.
void PlayerActive::WaterEffect() {
    auto& gm = GameManager::Instance();
    if (gm.CurrentPlayer == 1) {
        hide(p2.cam);
        show(water1);
        show(watercam);
        hide(dRVcam);
        Log::info("Current player is:1");
    }
    // Spraying needs a fill since the container last ran dry: OnWaterFillBtn sets the counter to
    // 1, and the empty branch below sets it back to 0.
    if (gm.CurrentPlayer == 2 && gm.waterfillcounter >= 1 && waterLevel() > 0) {
        hide(p2.cam);
        show(water1);
        // With the default step of 0.03, a full level of 1 falls to about 0.01 after 33 steps and
        // below 0 on the 34th. The test below reads the level again, so that same call also
        // handles the empty container.
        water->transform().setLocalScale(water->transform().localScale() - vec3(x, y, z));
        waterfillslider->setValue(waterfillslider->value() - 0.05f);
        show(watercam);
        Log::info("water_cam true here");
        hide(dRVcam);
        Log::info("Current player is: 2 ");
    }
    // The empty container: 0 or below, since the step rarely lands on exactly 0.
    if (gm.CurrentPlayer == 2 && waterLevel() <= 0) {
        // With neither condition met, the method returns before any refill prompt appears.
        if (!(gm.FireActiveIndex <= level().firespawnpoint.count() || gm.Countfire >= 1)) return;
        setZ(water.get(), 0);
        Log::info("Current player is: 3 ");
        show(waterfillcall);
        Minimap::showMarker(waterpool.get());
        hide(p2.waterthroughcontrols);
        hide(water1);
        gm.waterfillcounter = 0;
        hide(watercam);
        Log::info("water Camera tru here");
        show(dRVcam);
        show(p2.cam);
        clearHeldControls();
    }
}

void PlayerActive::NoWaterEffect() { hide(water1); }

// Turns the pump 15 degrees per call and switches to its camera; Pumprotator2 turns it the other
// way.
void PlayerActive::Pumprotator() {
    hide(watercam);
    show(p2.cam);
    Log::info("Water Cam false here");
    show(pumpcamera);
    waterpump->transform().rotate(kUp, 15);
    Log::info("waterpump");
}

void PlayerActive::Pumprotator2() {
    hide(watercam);
    Log::info("water cam false here");
    show(pumpcamera);
    waterpump->transform().rotate(kUp, -15);
    Log::info("waterpump");
    show(p2.cam);
}

// Pushes the pump along its own Y axis. At height 0 or below, setHoverSet runs after
// releaseHoverHeight, so it has the last word on the body.
void PlayerActive::PumpOut() {
    auto& body = requireComponent<RigidBody>(waterpump);
    body.addRelativeForce({0, 5, 0}, ForceMode::Force);
    releaseHoverHeight(body);
    if (waterpump->transform().position().y <= 0) setHoverSet(body);
}

void PlayerActive::OnPumpBtnUp() { setHoverSet(requireComponent<RigidBody>(waterpump)); }

// Does nothing while the upper flag is set. A step up clears the lower flag, which lets
// PumprotarDownmove work again, and that method does the reverse.
void PlayerActive::PumprotarUpmove() {
    auto& gm = GameManager::Instance();
    if (gm.Upperpumpcollider) return;
    hide(watercam);
    Log::info("Water Cam false here");
    show(pumpcamera);
    pumprotar->transform().rotate(kForward, 5);
    gm.lowerpumpcollider = false;
}

void PlayerActive::PumprotarDownmove() {
    auto& gm = GameManager::Instance();
    if (gm.lowerpumpcollider) return;
    hide(watercam);
    Log::info("water cam false here");
    show(pumpcamera);
    pumprotar->transform().rotate(kForward, -5);
    gm.Upperpumpcollider = false;
}

// Starts lowering the container; FreezeRigidbodyPosition finishes the job 2.5 seconds later,
// restoring the camera and showing the fill slider. The button hides itself here.
void PlayerActive::OnWaterContainerDownBtn() {
    show(p2.ropemovecam);
    hide(p2.cam);
    show(rope);
    requireComponent<Animator>(rope).setBool("watercondown", true);
    schedule(&PlayerActive::FreezeRigidbodyPosition, 2.5f);
    hide(p2.watercontainerdownbtn);
    requireComponent<BoxCollider>(waterfilcol).setEnabled(false);
    if (GameManager::Instance().gametutorial2) hide(requireFirst<GameTutorial2>().Instruction[7]);
}

void PlayerActive::FreezeRigidbodyPosition() {
    hide(p2.ropemovecam);
    show(p2.cam);
    requireComponent<Animator>(rope).setBool("watercondown", false);
    waterfillslider->gameObject().setActive(true);
}

// Fills the container in one go, from any level below 1 to exactly 1. At 1 already, level and
// slider stay as they are, so a second press does not add to the slider.
void PlayerActive::OnWaterFillBtn() {
    auto& gm = GameManager::Instance();
    if (waterLevel() < 1) {
        setZ(water.get(), 1);
        waterfillslider->setValue(waterfillslider->value() + 1);
    }
    requireComponent<BoxCollider>(rope).isTrigger = false;
    Minimap::hideMarker(waterpool.get());
    gm.waterfillcounter = 1;
    if (gm.gametutorial2) {
        auto& t2 = requireFirst<GameTutorial2>();
        hide(t2.Instruction[8]);
        show(t2.Instruction[9]);
    }
}

// Raises the container. The rope stays visible for the 2.5 seconds of the delay, and
// UnFreezeRigidbodyPosition then hides it and gives the controls back.
void PlayerActive::OnWaterContainerUpBtn() {
    show(p2.ropemovecam);
    hide(p2.cam);
    requireComponent<Animator>(rope).setBool("waterconup", true);
    schedule(&PlayerActive::UnFreezeRigidbodyPosition, 2.5f);
    hide(p2.watercontainerupbtn);
}

void PlayerActive::UnFreezeRigidbodyPosition() {
    hide(p2.ropemovecam);
    show(p2.cam);
    hide(rope);
    show(p2.controls);
    if (GameManager::Instance().gametutorial2) requireFirst<GameTutorial2>().ShowInstruction(12);
}

// Adds a step each 0.2 seconds until the level reaches 0.8. From 0 with a step of 0.03 that takes
// 27 steps, about 5.4 seconds, ending near 0.81. The step z must be above 0, or the loop never
// ends.
Routine PlayerActive::WaterFill() {
    while (waterLevel() < 0.8f) {
        co_await seconds(0.2);
        water->transform().setLocalScale(water->transform().localScale() + vec3(x, y, z));
    }
}

Routine PlayerActive::WaterEmpty() {
    // Ends with the container empty, at exactly 0.
    while (waterLevel() < 0.9f && waterLevel() > 0) {
        co_await seconds(0.2);
        water->transform().setLocalScale(water->transform().localScale() - vec3(x, y, z));
        // The last step can overshoot: from 0.02 a step of 0.03 gives -0.01. Setting 0 avoids a
        // negative scale and ends the loop.
        if (waterLevel() <= 0) setZ(water.get(), 0);
    }
}

}  // namespace rescue
