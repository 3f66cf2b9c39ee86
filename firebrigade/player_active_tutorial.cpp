// PlayerActive: the demonstration steps of the guided first levels.
#include "firebrigade/player_active.h"
#include "frontend/game_tutorial.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/require.h"
#include "session/game_controller.h"
#include "session/game_manager.h"

namespace rescue {

namespace {
void show(const Ref<GameObject>& o) { o->setActive(true); }
void hide(const Ref<GameObject>& o) { o->setActive(false); }
}  // namespace

// First step of the tanker demonstration. The steps build on one another: the animator flag set
// here stays on until NxtTutorial2 clears it, and the view passes from t1cam to t2cam, t3cam and
// then the playing cameras.
void PlayerActive::Tutorial() {
    hide(p2.cam);
    show(p2.t1cam);
    requireFirst<GameTutorial>().ShowInstruction(2);
    requireComponent<Animator>(p2.obj).setBool("mainrotarmove", true);
}

void PlayerActive::NxtTutorial() {
    hide(p2.t1cam);
    show(p2.t2cam);
    requireComponent<Animator>(p2.obj).setBool("cylindermove", true);
}

void PlayerActive::NxtTutorial1() {
    requireComponent<Animator>(p2.obj).setBool("waterpumpmove", true);
}

// Brings back the collider that start hid, and turns the water on for show; NxtTutorial3 turns it
// off.
void PlayerActive::NxtTutorial2() {
    show(Uppercylindercollider);
    requireComponent<Animator>(p2.obj).setBool("mainrotarmove", false);
    hide(p2.t2cam);
    show(p2.t3cam);
    show(water1);
}

void PlayerActive::NxtTutorial3() {
    show(lowerpumpcollider);
    // Ends the demonstration by switching the whole Animator off; cylindermove and waterpumpmove
    // are left set.
    requireComponent<Animator>(p2.obj).setEnabled(false);
    hide(p2.t3cam);
    show(watercam);
    hide(water1);
    show(p2.waterthroughcontrols);
    hide(requireFirst<GameTutorial>().Instruction[5]);
    show(p2.cam);
}

// The helicopter steps drive the Animator on p2.objanim, while the tanker steps use the one on
// p2.obj.
void PlayerActive::TutorialP2A() {
    requireComponent<Animator>(p2.objanim).setBool("helidown", true);
}

void PlayerActive::TutorialP2B() {
    Log::info("called P2B");
    requireComponent<Animator>(p2.objanim).setBool("rytlft", true);
}

void PlayerActive::TutorialP2C() {
    Log::info("called P2B");
    requireComponent<Animator>(p2.objanim).setBool("heliforward", true);
}

void PlayerActive::TutorialP2D() {
    Log::info("called P2B");
    requireComponent<Animator>(p2.objanim).setBool("helitilt", true);
}

// Gives the helicopter to the player: controls and camera return, and it moves to the level's
// second spawn place.
void PlayerActive::TutorialP2E() {
    show(p2.controls);
    show(p2.helipadkits);
    show(p2.cam);
    hide(tutorialcam);
    Transform& second = level().PrimaryPlayer.Playersecondspawning.get();
    p2.obj->transform().setPosition(second.position());
    p2.obj->transform().setRotation(second.rotation());
    requireFirst<GameTutorial2>().ShowInstruction(6);
    auto& anim = requireComponent<Animator>(p2.objanim);
    anim.setBool("helitilt", false);
    anim.setBool("heliup", false);
    anim.setEnabled(false);
    auto& body = requireComponent<RigidBody>(p2.obj);
    // Frees movement and turning about the vertical axis. A freeze on X or Z rotation stays, so
    // physics cannot tip the helicopter over.
    body.constraints &= ~Freeze::Position;
    body.constraints &= ~Freeze::RotationY;
}

}  // namespace rescue
