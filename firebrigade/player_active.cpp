/*
 * Turns button and key input into movement of the cannon, cage and vehicle, and passes play from
 * the vehicle to the robot. Pointer handlers just set held flags, which update reads once per
 * frame to turn or raise the cannon. The cage button leads, after a delay, to handOver, which
 * finishes the vehicle's part, places the robot at a spot from the level data and points the
 * minimap at it. The session's CurrentPlayer picks the tanker or helicopter branch throughout. The
 * start method must have found the game controller before level() or handOver runs.
 */
#include "firebrigade/player_active.h"

#include "firebrigade/vehicle_zone.h"
#include "frontend/game_tutorial.h"
#include "platform/animator.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/require.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "rescue/vehicle_activation.h"
#include "session/game_controller.h"
#include "session/game_manager.h"

namespace rescue {

namespace {
// Both helpers dereference the reference without a null test, so it must be set before the call.
void show(const Ref<GameObject>& o) { o->setActive(true); }
void hide(const Ref<GameObject>& o) { o->setActive(false); }
}  // namespace

// CurrentLevel counts from 1 while Levels counts from 0, so level 1 reads Levels[0]. It must be at
// least 1, and gc must be set.
Level_Data& PlayerActive::level() const {
    return gc->Levels[GameManager::Instance().CurrentLevel - 1];
}

// WaterEffect calls this when the container runs empty, so update stops moving the cannon even if
// the player's finger is still on a button and no pointer-up has come.
void PlayerActive::clearHeldControls() {
    is_CylinderDownmove = false;
    is_CylinderUpmove = false;
    is_MainRotarMove_Right = false;
    is_MainRotarMove_left = false;
}

// Prepares the vehicle for the session's level and player. The helicopter is frozen on level 1
// until the demonstration's last step, TutorialP2E, loosens its body.
void PlayerActive::start() {
    // Found first, so that a step below that fails on scene data leaves the controller known.
    gc = findFirst<GameController>();
    auto& gm = GameManager::Instance();
    // The guided level is level 1 with this vehicle; deciding from the session rather than the
    // guided-level flags keeps it independent of which behaviour starts first.
    if (gm.CurrentPlayer == 2 && gm.CurrentLevel == 1)
        if (auto* body = sibling<RigidBody>("needs a RigidBody to hold in its guided level"))
            body->constraints = Freeze::All;
    // The tanker's guided level begins without these two colliders; NxtTutorial2 and NxtTutorial3
    // bring them back as the demonstration reaches them.
    if (gm.CurrentLevel == 1 && gm.CurrentPlayer == 1) {
        hide(Uppercylindercollider);
        hide(lowerpumpcollider);
    }
    // The pool marker matters to the helicopter, which refills there; WaterEffect shows it again
    // when the helicopter's container is empty.
    if (gm.CurrentPlayer == 1) Minimap::hideMarker(waterpool.get());
}

// At most one movement runs per frame: turning comes before raising, and raising before lowering.
// Holding turn and raise together therefore just turns the cannon.
void PlayerActive::update() {
    if (Input::keyDown("K")) isFireStop = true;
    // The flag is cleared at the end of the block, so one request resets the aim once and held
    // controls work again in the same frame.
    if (isFireStop) {
        MainRotar->transform().setLocalEulerAngles({0, 0, 0});
        Log::info(MainRotar->transform().rotation());
        CylinderUp->transform().setLocalEulerAngles({0, 0, 0});
        isFireStop = false;
    }
    auto& gm = GameManager::Instance();
    if (is_MainRotarMove_left || is_MainRotarMove_Right) {
        hide(p2.cam);
        show(watercam);
        Log::info("water cam true here");
        hide(pumpcamera);
        // If both directions are held, left wins, because its flag alone chooses the sign.
        MainRotar->transform().rotate(kUp, is_MainRotarMove_left ? -1.0f : 1.0f);
    } else if (is_CylinderUpmove) {
        // Raises by 25 degrees a second: a frame of 0.02 s adds 0.5. The limit is tested before
        // the step, so 179.8 becomes 180.3 and then stops.
        if (xZ < 180) {
            xZ += 25 * Time::deltaTime();
            CylinderUp->transform().setLocalEulerAngles({xZ, 0, 0});
            Log::info(xZ);
        }
        // Stands outside the limit test, so the flag is cleared on each frame spent in this
        // branch, even when xZ can rise no further.
        gm.lowercylindercollider = false;
    } else if (is_CylinderDownmove) {
        // The lower limit works the same way: from 0.3 a step of 0.5 gives -0.2, after which xZ
        // stays there until the cannon is raised.
        if (xZ > 0) {
            xZ += -25 * Time::deltaTime();
            CylinderUp->transform().setLocalEulerAngles({xZ, 0, 0});
            Log::info(xZ);
        }
        hide(p2.cam);
        show(watercam);
        Log::info("water Cam true here..");
        hide(pumpcamera);
        gm.uppercylindercollider = false;
    }
}

void PlayerActive::OnCageUpButton() { requireComponent<Animator>(Cage).setBool("cageup", true); }

// Switches to the rope camera, starts the cage animation and leaves RobotActive to run 1.5 seconds
// later. That delayed call, not this one, puts the normal camera state and the robot in place.
void PlayerActive::OnCageDownButton() {
    show(p2.ropemovecam);
    hide(p2.cam);
    show(Cage);
    hide(cagedownbtn);
    requireComponent<Animator>(Cage).setBool("cagedown", true);
    schedule(&PlayerActive::RobotActive, 1.5f);
}

// Changes the running session from tanker to helicopter. It acts just for CurrentPlayer 1, and
// since it sets 2 near its end, a repeated press returns at once.
void PlayerActive::OnTransform2Helibtn() {
    auto& gm = GameManager::Instance();
    if (gm.CurrentPlayer != 1) return;
    show(helicopter);
    // The Animator goes off before the helicopter is placed, so that it does not drive the
    // transform while position and rotation are set.
    requireComponent<Animator>(helicopter).setEnabled(false);
    helicopter->transform().setPosition(heliposition->position());
    helicopter->transform().setRotation(heliposition->rotation());
    show(helicontrols);
    show(helipadkit);
    hide(tankercontrols);
    hide(tankerwatercontrols);
    hide(tankercam);
    show(helicoptercam);
    // From here on, code that tests CurrentPlayer takes the helicopter branch: WaterEffect starts
    // to use the container, and handOver reports the task complete.
    gm.CurrentPlayer = 2;
    hide(trandform2helibtn);
    hide(transform2helitxt);
    show(requireFirst<VehicleActivation>().movetowatertxt);
}

void PlayerActive::WaterTankSound() { watertanksound->play(); }

// The scheduled form of the hand-over, which also lowers the tanker; Robot_Active is the same
// without the lowering. For the helicopter the two behave alike, since the argument is read just
// in the tanker branch.
void PlayerActive::RobotActive() { handOver(true); }

void PlayerActive::Robot_Active() { handOver(false); }

// Ends the vehicle's turn in the branch for the current player, then runs the shared tail that
// moves the robot to its place and shows its camera. Both robot control sets are shown in either
// branch.
void PlayerActive::handOver(bool lowerVehicle) {
    auto& gm = GameManager::Instance();
    Log::info("RobotActive");
    if (gm.CurrentPlayer == 1) {
        if (gm.gametutorial && gm.CurrentLevel == 1) {
            requireFirst<GameTutorial>().ShowInstruction(7);
        }
        requireComponent<Animator>(p2.objanim).setBool("DoorClose", true);
        show(p1.padkitcontrols);
        show(p1.control);
        // Drops this object to height -20 without moving it sideways.
        if (lowerVehicle) TransformY(-20);
        hide(p2.cam);
        hide(p2.doorcam);
        hide(p2.cam);
        show(p1.robotback);
        show(requireFirst<VehicleActivation>().p1.padkitcanvas);
    }
    if (gm.CurrentPlayer == 2) {
        hide(p2.ropemovecam);
        // TaskComplete runs before PlayerActiveIndex is read below, so the robot's place depends
        // on the index as it stands after the call. Keep this order.
        gm.TaskComplete();
        show(p1.padkitcontrols);
        show(p1.control);
        if (gm.gametutorial2) {
            auto& t2 = requireFirst<GameTutorial2>();
            show(t2.Instruction[14]);
            hide(t2.Instruction[13]);
        }
    }
    // One index picks both the spawn point and the position inside it: index 2 reads
    // playerspawnpoint[2].Activepositions[2]. The level data must therefore have more than i
    // entries in both lists.
    const auto i = gm.PlayerActiveIndex;
    Transform& place = level().playerspawnpoint[i].Activepositions[i].get();
    p1.obj->transform().setPosition(place.position());
    p1.obj->transform().setRotation(place.rotation());
    show(p1.cam);
    Minimap::setFollow(&p1.obj->transform());
}

// Sets the world height and keeps the other two coordinates: at (5, 0, 9) a call with -20 gives
// (5, -20, 9).
void PlayerActive::TransformY(float n) {
    vec3 p = transform().position();
    transform().setPosition({p.x, n, p.z});
}

// The strings are the names under which scene data finds the members, so renaming one here without
// changing the scenes breaks the link. A required or range call applies to the field just before
// it; water1 and fireBar are the required ones, and the three water steps are limited to 0 to 1.
void PlayerActive::reflect(TypeBuilder<PlayerActive>& t) {
    t.field("p1", &PlayerActive::p1)
        .field("p2", &PlayerActive::p2)
        .field("gc", &PlayerActive::gc)
        .field("corners", &PlayerActive::corners)
        .field("water1", &PlayerActive::water1)
        .required()
        .field("Tutoriapath1", &PlayerActive::Tutoriapath1)
        .field("watercam", &PlayerActive::watercam)
        .field("dRVcam", &PlayerActive::dRVcam)
        .field("waterpump", &PlayerActive::waterpump)
        .field("rope", &PlayerActive::rope)
        .field("animalrope", &PlayerActive::animalrope)
        .field("MainRotar", &PlayerActive::MainRotar)
        .field("CylinderUp", &PlayerActive::CylinderUp)
        .field("pumprotar", &PlayerActive::pumprotar)
        .field("water", &PlayerActive::water)
        .field("Cage", &PlayerActive::Cage)
        .field("waterpool", &PlayerActive::waterpool)
        .field("waterfilcol", &PlayerActive::waterfilcol)
        .field("tutorialcam", &PlayerActive::tutorialcam)
        .field("cagepos", &PlayerActive::cagepos)
        .field("cagedownbtn", &PlayerActive::cagedownbtn)
        .field("Uppercylindercollider", &PlayerActive::Uppercylindercollider)
        .field("lowerpumpcollider", &PlayerActive::lowerpumpcollider)
        .field("cagedoor", &PlayerActive::cagedoor)
        .field("animaltriggercollider", &PlayerActive::animaltriggercollider)
        .field("pumpcamera", &PlayerActive::pumpcamera)
        .field("waterfillslider", &PlayerActive::waterfillslider)
        .field("fireblowntext", &PlayerActive::fireblowntext)
        .field("fireBar", &PlayerActive::fireBar)
        .required()
        .field("movetocagetxt", &PlayerActive::movetocagetxt)
        .field("trandform2helibtn", &PlayerActive::trandform2helibtn)
        .field("transform2helitxt", &PlayerActive::transform2helitxt)
        .field("helicopter", &PlayerActive::helicopter)
        .field("tankercontrols", &PlayerActive::tankercontrols)
        .field("tankerwatercontrols", &PlayerActive::tankerwatercontrols)
        .field("helicontrols", &PlayerActive::helicontrols)
        .field("helipadkit", &PlayerActive::helipadkit)
        .field("helicoptercam", &PlayerActive::helicoptercam)
        .field("tankercam", &PlayerActive::tankercam)
        .field("heliposition", &PlayerActive::heliposition)
        .field("CubeFront", &PlayerActive::CubeFront)
        .field("CubeBack", &PlayerActive::CubeBack)
        .field("cubefront10", &PlayerActive::cubefront10)
        .field("cubeback10", &PlayerActive::cubeback10)
        .field("cubefront12", &PlayerActive::cubefront12)
        .field("cubeback12", &PlayerActive::cubeback12)
        .field("waterfillcall", &PlayerActive::waterfillcall)
        .field("watertanksound", &PlayerActive::watertanksound)
        .field("is_MainRotarMove_Right", &PlayerActive::is_MainRotarMove_Right)
        .field("is_MainRotarMove_left", &PlayerActive::is_MainRotarMove_left)
        .field("is_CylinderUpmove", &PlayerActive::is_CylinderUpmove)
        .field("is_CylinderDownmove", &PlayerActive::is_CylinderDownmove)
        .field("isFireStop", &PlayerActive::isFireStop)
        .field("xZ", &PlayerActive::xZ)
        .field("x", &PlayerActive::x)
        .range(0, 1)
        .field("y", &PlayerActive::y)
        .range(0, 1)
        .field("z", &PlayerActive::z)
        .range(0, 1);
    // Makes the handlers callable by name from the scene. WaterFill, WaterEmpty and CageDown are
    // bound to their Start wrappers, because the functions themselves return a Routine that must
    // be handed to startRoutine to run.
    t.method("OnpointerDown_is_MoveRight", &PlayerActive::OnpointerDown_is_MoveRight)
        .method("onpointerup_is_MoveRight", &PlayerActive::onpointerup_is_MoveRight)
        .method("OnpointerDown_is_MoveLeft", &PlayerActive::OnpointerDown_is_MoveLeft)
        .method("onpointerup_is_MoveLeft", &PlayerActive::onpointerup_is_MoveLeft)
        .method("OnPointerDown_is_Move_up", &PlayerActive::OnPointerDown_is_Move_up)
        .method("OnPointerUp_is_Move_up", &PlayerActive::OnPointerUp_is_Move_up)
        .method("OnPointerDown_is_Down", &PlayerActive::OnPointerDown_is_Down)
        .method("OnPointerUp_is_Down", &PlayerActive::OnPointerUp_is_Down)
        .method("OnCageUpButton", &PlayerActive::OnCageUpButton)
        .method("OnCageDownButton", &PlayerActive::OnCageDownButton)
        .method("OnTransform2Helibtn", &PlayerActive::OnTransform2Helibtn)
        .method("WaterTankSound", &PlayerActive::WaterTankSound)
        .method("RobotActive", &PlayerActive::RobotActive)
        .method("Robot_Active", &PlayerActive::Robot_Active)
        .method("TransformY", &PlayerActive::TransformY)
        .method("MainRotarMove", &PlayerActive::MainRotarMove)
        .method("MainRotarMovelft", &PlayerActive::MainRotarMovelft)
        .method("CylinderUpmove", &PlayerActive::CylinderUpmove)
        .method("CylinderDownmove", &PlayerActive::CylinderDownmove)
        .method("LastTaskComplete", &PlayerActive::LastTaskComplete)
        .method("WaterEffect", &PlayerActive::WaterEffect)
        .method("NoWaterEffect", &PlayerActive::NoWaterEffect)
        .method("Pumprotator", &PlayerActive::Pumprotator)
        .method("Pumprotator2", &PlayerActive::Pumprotator2)
        .method("PumpOut", &PlayerActive::PumpOut)
        .method("OnPumpBtnUp", &PlayerActive::OnPumpBtnUp)
        .method("PumprotarUpmove", &PlayerActive::PumprotarUpmove)
        .method("PumprotarDownmove", &PlayerActive::PumprotarDownmove)
        .method("OnWaterContainerDownBtn", &PlayerActive::OnWaterContainerDownBtn)
        .method("FreezeRigidbodyPosition", &PlayerActive::FreezeRigidbodyPosition)
        .method("OnWaterFillBtn", &PlayerActive::OnWaterFillBtn)
        .method("OnWaterContainerUpBtn", &PlayerActive::OnWaterContainerUpBtn)
        .method("UnFreezeRigidbodyPosition", &PlayerActive::UnFreezeRigidbodyPosition)
        .method("WaterFill", &PlayerActive::StartWaterFill)
        .method("WaterEmpty", &PlayerActive::StartWaterEmpty)
        .method("path_points", &PlayerActive::path_points)
        .method("LasttaskOnlastpoint", &PlayerActive::LasttaskOnlastpoint)
        .method("Ropedown", &PlayerActive::Ropedown)
        .method("BoriTransfer", &PlayerActive::BoriTransfer)
        .method("AnimalMoveOnCageDown", &PlayerActive::AnimalMoveOnCageDown)
        .method("CageDown", &PlayerActive::StartCageDown)
        .method("Tutorial", &PlayerActive::Tutorial)
        .method("NxtTutorial", &PlayerActive::NxtTutorial)
        .method("NxtTutorial1", &PlayerActive::NxtTutorial1)
        .method("NxtTutorial2", &PlayerActive::NxtTutorial2)
        .method("NxtTutorial3", &PlayerActive::NxtTutorial3)
        .method("TutorialP2A", &PlayerActive::TutorialP2A)
        .method("TutorialP2B", &PlayerActive::TutorialP2B)
        .method("TutorialP2C", &PlayerActive::TutorialP2C)
        .method("TutorialP2D", &PlayerActive::TutorialP2D)
        .method("TutorialP2E", &PlayerActive::TutorialP2E);
}

// Reports problems instead of stopping, so one pass can list several. A corner list of 3 with one
// unset entry gives two reports: the wrong count and the empty slot by index.
void PlayerActive::check(const PlayerActive& self, SceneCheckReport& report) {
    if (self.corners.count() != 4)
        report.problem("corners", "needs the four corners of the footprint, has " +
                                      std::to_string(self.corners.count()));
    for (int i = 0; i < self.corners.count(); ++i)
        if (!self.corners[i]) report.problem("corners[" + std::to_string(i) + "]", "not set");
    // An empty list is accepted as not used; one with 1 to 5 entries is reported.
    if (!self.Tutoriapath1.empty() && self.Tutoriapath1.count() < 6)
        report.problem("Tutoriapath1", "needs an entry for each of levels 1 to 6");
}

RESCUE_REGISTER(PlayerActive);

}  // namespace rescue
