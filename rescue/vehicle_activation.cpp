/*
 * Runs the robot's part of a level: start resets the session's counters and sets up the view,
 * trigger callbacks react to the tags the robot touches, and scheduled steps finish each
 * transition after a delay. A start point hands control to the vehicle, an animal or patient is
 * attached to the robot, and the last finish point sets it down again. GameManager carries the
 * state between these steps: animalpick is true while a new animal may be taken,
 * animalcolidercounter indexes the current animal and countanimals holds those still to deliver.
 */
#include "rescue/vehicle_activation.h"

#include <algorithm>

#include "firebrigade/player_active.h"
#include "frontend/game_tutorial.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/require.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "session/game_controller.h"
#include "session/game_manager.h"

namespace rescue {

namespace {
void show(const Ref<GameObject>& o) { o->setActive(true); }
void hide(const Ref<GameObject>& o) { o->setActive(false); }
GameObject& childOf(GameObject& o, int index) { return o.transform().child(index).gameObject(); }
}  // namespace

// Levels count from 1 and the list from 0, so level 3 reads entry 2. Needs gc, which start finds.
Level_Data& VehicleActivation::level() const {
    return gc->Levels[GameManager::Instance().CurrentLevel - 1];
}

void VehicleActivation::start() {
    // CurrentPlayer 1 reads entry 0 and 2 reads entry 1. An index outside the list, as with an
    // empty one, keeps the p2 set in the scene. This comes first because the steps below already
    // use p2.
    const int chosen = GameManager::Instance().CurrentPlayer - 1;
    if (chosen >= 0 && chosen < p2ByVehicle.count()) p2 = p2ByVehicle[chosen];
    // Found first, so that a step below that fails on scene data leaves the controller known.
    gc = findFirst<GameController>();
    auto& gm = GameManager::Instance();
    gm.animalpick = true;
    gm.animalcolidercounter = 0;
    // Each level's robot placements are used from the first: the index would otherwise run past
    // them on the next level of the run.
    gm.PlayerActiveIndex = 0;
    // Neither the rope nor a filled container of the last level counts in this one.
    gm.animalrope = false;
    gm.waterfillcounter = 0;
    Log::info("Count Value is", gm.animalcolidercounter);
    // The vehicle's animator runs only in the guided tanker start of level 1; any other
    // combination switches it off.
    const bool tankerGuided = gm.CurrentLevel == 1 && gm.CurrentPlayer == 1;
    gm.gametutorial = tankerGuided;
    // A vehicle without the demonstration animator still starts its level.
    if (auto* body = p2.obj->getComponent<Animator>())
        body->setEnabled(tankerGuided);
    else
        Log::error("VehicleActivation: the vehicle '", p2.obj->name(), "' has no Animator");
    gm.gametutorial2 = gm.CurrentLevel == 1 && gm.CurrentPlayer == 2;
    Log::info("gamemanager player nmber :", gm.CurrentPlayer);
    if (gm.CurrentPlayer == 1) {
        show(watertank);
        hide(helicopter);
    }
    if (gm.CurrentPlayer == 2) {
        requireFirst<VehicleActivation>().setEnabled(true);
        hide(watertank);
        show(helicopter);
    }
    auto logCounters = [&gm] {
        Log::info("Current Level; is :", gm.CurrentLevel);
        Log::info("Countfire is :", gm.Countfire);
    };
    logCounters();
    // Zeroed before it selects the fire group below, whereas AnimalsActiveIndex is used as the
    // session holds it. The animal count read here is what deliver later counts down to zero.
    gm.FireActiveIndex = 0;
    Log::info("FireActiveIndex is :", gm.FireActiveIndex);
    gm.countanimals = level().animalsspawnpoint[gm.AnimalsActiveIndex].AnimalActivepos;
    gm.Countfire = level().firespawnpoint[gm.FireActiveIndex].FireOnpos;
    logCounters();
    Log::info("FireActiveIndex is :", gm.FireActiveIndex);
    // The robot has control first: its camera, pad and minimap focus are on, while the vehicle is
    // visible but has no controls until VehicleActive runs.
    Minimap::setFollow(&p1.obj->transform());
    show(p1.padkitcanvas);
    show(p1.control);
    show(p1.cam);
    show(p2.obj);
    hide(p2.control);
    hide(p2.padkit);
    hide(p2.cam);
    if (gm.CurrentLevel <= 6) releaseFirstAnimalGroup();
}

// Spawns from the highest position down, so Animalslisttwo gets the animals in reverse: with three
// positions and an empty list, entry 0 stands at position 2. Since animalcolidercounter indexes
// that list, this order also decides which animal is current first.
void VehicleActivation::releaseFirstAnimalGroup() {
    const Animalspos& group = level().animalsspawnpoint[GameManager::Instance().AnimalsActiveIndex];
    for (int k = group.AnimalActivepos - 1; k >= 0; --k) {
        const auto at = k;
        const Prefab picked = Animals[Random::range(0, 9)];
        const Transform& place = group.AnimalActivepositions[at].get();
        Animalslisttwo.push_back(picked.instantiate(place.position(), place.rotation()));
        const Prefab standing = Animals[at];
        Animals.erase(std::find(Animals.begin(), Animals.end(), standing));
    }
}

// Consumes the request raised by onTriggerExit. Clearing the flag makes one exit report one task,
// although this runs every physics step.
void VehicleActivation::fixedUpdate() {
    auto& gm = GameManager::Instance();
    if (!gm.robotactive) return;
    Log::info("Here Robot is Active and Disabled!!!!");
    gm.TaskComplete();
    gm.robotactive = false;
}

// The robot's controls are hidden while the cage door opens; OnCageDoorOpen follows one second
// later and moves the minimap to the vehicle.
void VehicleActivation::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("cagedoor")) return;
    hide(p1.padkitcanvas);
    hide(p1.control);
    PlayerActive& vehicle = requireFirst<PlayerActive>();
    auto& door = requireComponent<Animator>(vehicle.cagedoor);
    door.setBool("cagedooropen", true);
    door.setBool("cagedoorclose", false);
    schedule(&VehicleActivation::OnCageDoorOpen, 1);
    hide(vehicle.movetocagetxt);
}

void VehicleActivation::OnCageDoorOpen() {
    Minimap::setFollow(&p2.obj->transform());
    requireComponent<BoxCollider>(requireFirst<PlayerActive>().animaltriggercollider)
        .setEnabled(true);
    // The counter must be a valid index into Animalslisttwo here, so an animal has to be left in
    // the list.
    requireComponent<BoxCollider>(Animalslisttwo[GameManager::Instance().animalcolidercounter])
        .setEnabled(true);
}

// Stay is reported repeatedly while the robot remains inside a volume, so the pick-up and delivery
// branches depend on animalpick: each flips it, and the next report then fails the test.
void VehicleActivation::onTriggerStay(Collider& other) {
    auto& gm = GameManager::Instance();
    const std::string& tag = other.gameObject().tag();
    if (tag == "startpoint") {
        show(p2.doorcam);
        hide(p1.cam);
        requireComponent<Animator>(Door_anim).setEnabled(true);
        requireComponent<Animator>(p2.objanim).setBool("DoorOpen", true);
        hide(p1.control);
        hide(p1.padkitcanvas);
        gm.TaskComplete();
        // The vehicle is made ready at 2 seconds while doorcam still shows, and the camera changes
        // half a second later.
        schedule(&VehicleActivation::VehicleActive, 2);
        schedule(&VehicleActivation::CamActiveOnVehicleActive, 2.5f);
        if (gm.CurrentPlayer == 1) {
            hide(p1.padkitcanvas);
            hide(p1.control);
        }
        if (gm.CurrentPlayer == 2) Minimap::enableMarker(waterpoolcol.get());
        Minimap::hideMarker(other.gameObject());
    }
    if (tag == "lastfinishpoint") {
        // Has to come before deliver, which sets animalpick back to true and would make this test
        // fail. Clearing gametutorial also keeps the instruction from being handled twice.
        if (gm.CurrentPlayer == 1 && !gm.animalpick && gm.gametutorial) {
            hide(requireFirst<GameTutorial>().Instruction[8]);
            gm.gametutorial = false;
        }
        Log::info("gamemanager player nmber :", gm.CurrentPlayer);
        if (gm.CurrentPlayer == 1 && !gm.animalpick) deliver(other);
        if (gm.CurrentPlayer == 2) {
            show(p2.ropebtn);
            hide(p1.control);
            hide(p1.padkitcanvas);
            show(p2.padkit);
            show(p2.control);
            hide(p1.cam);
            show(p2.cam);
            // One report for the rope task, however long the robot stays.
            if (gm.animalrope && !lastTaskScheduled_) {
                lastTaskScheduled_ = true;
                schedule(&VehicleActivation::LastTask, 2);
            }
        }
    }
    Log::info(gm.animalpick);
    if (tag == "animal" || tag == "patient") {
        // Tested before the pick-up below, which clears animalpick.
        if (gm.animalpick && gm.gametutorial && gm.CurrentPlayer == 1)
            requireFirst<GameTutorial>().ShowInstruction(8);
        if (gm.animalpick && gm.CurrentPlayer == 1) {
            Log::info(tag);
            if (tag == "patient") Minimap::setFollow(&amulance_car->transform());
            pickUp(other.gameObject());
            // A patient goes on to the cut scene: half a second after being picked up,
            // robotOff_Pexil lowers the robot and switches the cut scene on.
            if (tag == "patient") schedule(&VehicleActivation::robotOff_Pexil, 0.5f);
            gm.TaskComplete();
            gm.animalpick = false;
        }
    }
}

// Relies on pickUp having parented the animal to robotpos[0], where it must be the first child.
// The animal is placed at the drop position, given back its body and agent, detached and sent
// walking to the move point.
void VehicleActivation::deliver(Collider& other) {
    auto& gm = GameManager::Instance();
    GameObject& c = childOf(robotpos[0]->gameObject(), 0);
    childOf(c, 0).setActive(true);
    hide(p1.cam);
    hide(p1.padkitcanvas);
    hide(p1.control);
    const Animalslast& drop = level().animallastspawnpoint[0];
    c.transform().setPosition(drop.Animallastposition->position());
    c.transform().setRotation(drop.Animallastposition->rotation());
    // pickUp destroyed the body and switched the agent off. The agent is enabled again before
    // setDestination below gives it a target.
    c.addComponent<RigidBody>();
    requireComponent<NavAgent>(c).setEnabled(true);
    requireComponent<Animator>(c).setTrigger("walk");
    requireComponent<BoxCollider>(c).setEnabled(false);
    c.transform().setParent(nullptr);
    // The list entry named by the counter is the same object as c as long as the carried animal is
    // the current one.
    GameObject& current = Animalslisttwo[gm.animalcolidercounter].get();
    requireComponent<NavAgent>(current).setDestination(drop.Animallastmovepoint->position());
    requireComponent<BoxCollider>(current).setEnabled(true);
    // Advanced only after the last use of the current entry, so that the delayed step finds the
    // next animal.
    ++gm.animalcolidercounter;
    Minimap::hideMarker(other.gameObject());
    gm.TaskComplete();
    Log::info("task Compelet");
    gm.animalpick = true;
    --gm.countanimals;
    Log::info("Count Animal is :", gm.countanimals);
    // With two animals, the first delivery leaves 1 and the robot's view returns after 3 seconds;
    // the second leaves 0 and the robot's camera and controls stay hidden.
    if (gm.countanimals != 0) schedule(&VehicleActivation::RobotCameraOnSecondAnimal, 3);
}

// Switches off body, collider and agent before moving the animal, since physics or navigation
// would compete with the carrying transform. Parenting it there makes it follow the robot. The
// animal needs all three components and at least two children.
void VehicleActivation::pickUp(GameObject& a) {
    childOf(a, 1).setActive(false);
    destroy(requireComponent<RigidBody>(a));
    requireComponent<BoxCollider>(a).setEnabled(false);
    requireComponent<NavAgent>(a).setEnabled(false);
    Transform& carry = robotpos[0].get();
    a.transform().setPosition(carry.position());
    a.transform().setRotation(carry.rotation());
    a.transform().setParent(&carry);
    Minimap::hideMarker(a);
}

// Runs two seconds after the start point: puts the robot at height -20, closes the door, gives the
// vehicle its controls and lights the fires.
void VehicleActivation::VehicleActive() {
    auto& gm = GameManager::Instance();
    TransformposY(-20);
    if (gm.CurrentPlayer == 1 && gm.gametutorial && gm.CurrentLevel == 1)
        requireFirst<GameTutorial>().ShowInstruction(1);
    auto& anim = requireComponent<Animator>(p2.objanim);
    anim.setBool("DoorClose", true);
    anim.setBool("DoorOpen", false);
    Minimap::setFollow(&p2.obj->transform());
    show(p2.obj);
    if (gm.CurrentPlayer == 1) {
        show(p2.padkit);
        show(p2.control);
    }
    // In the guided helicopter start the pad, controls and water hint are not shown here;
    // CamActiveOnVehicleActive opens the first instruction instead.
    if (gm.CurrentPlayer == 2 && !gm.gametutorial2) {
        show(p2.padkit);
        show(p2.control);
        show(movetowatertxt);
    }
    // Level 1 shows entry 0 and level 6 entry 5; later levels have no path to show.
    if (gm.CurrentLevel >= 1 && gm.CurrentLevel <= 6) show(Tutoriapath1[gm.CurrentLevel - 1]);
    lightFireGroup();
    Log::info("FireActivePoint index :", gm.FireActiveIndex);
}

// FireOnpos is a count, so the positions list must hold at least that many entries. A count of 3
// visits 2, 1 and 0, and a count of 0 lights nothing.
void VehicleActivation::lightFireGroup() {
    const Firepos& group = level().firespawnpoint[GameManager::Instance().FireActiveIndex];
    for (int i = group.FireOnpos - 1; i >= 0; --i) {
        const Transform& at = group.FireOnpositions[i].get();
        Fireprefab.instantiate(at.position(), at.rotation());
    }
}

void VehicleActivation::CamActiveOnVehicleActive() {
    auto& gm = GameManager::Instance();
    hide(p2.doorcam);
    show(p2.cam);
    // In the guided helicopter start, tutorialcam takes the place of the vehicle camera just
    // shown; other runs keep that camera.
    if (gm.CurrentPlayer == 2 && gm.gametutorial2) {
        show(requireFirst<PlayerActive>().tutorialcam);
        hide(p2.cam);
    }
    if (gm.CurrentPlayer == 1) show(p2.cam);
    if (gm.CurrentPlayer == 2 && gm.gametutorial2) {
        requireFirst<GameTutorial2>().ShowInstruction(1);
        requireComponent<Animator>(p2.objanim).setBool("heliup", true);
    }
}

// Gives back the robot's camera, pad and controls that deliver hid. By now animalcolidercounter
// has moved on, so the call at the end prepares the next animal.
void VehicleActivation::RobotCameraOnSecondAnimal() {
    Log::info("calling function here");
    show(p1.cam);
    show(p1.padkitcanvas);
    show(p1.control);
    GameObject& next = Animalslisttwo[GameManager::Instance().countanimals].get();
    childOf(next, 1).setActive(false);
    makeCurrentAnimalReachable();
}

// The counterpart of pickUp, which turns the collider, the second child and the minimap marker off
// again.
void VehicleActivation::makeCurrentAnimalReachable() {
    GameObject& current = Animalslisttwo[GameManager::Instance().animalcolidercounter].get();
    requireComponent<BoxCollider>(current).setEnabled(true);
    childOf(current, 1).setActive(true);
    Minimap::enableMarker(current);
}

void VehicleActivation::onTriggerExit(Collider& other) {
    auto& gm = GameManager::Instance();
    if (!other.gameObject().compareTag("playeractive") || gm.CurrentPlayer != 1) return;
    Log::info(gm.animalcolidercounter);
    // Only raises the request; fixedUpdate reports the task in a later physics step.
    gm.robotactive = true;
    Log::info(gm.animalcolidercounter);
    makeCurrentAnimalReachable();
    Log::info("i m here");
}

void VehicleActivation::robotOff_Pexil() {
    TransformposY(-20);
    show(cutScene);
    show(cutScene_cam);
    Minimap::showMarker(amulance_car.get());
}

void VehicleActivation::LastTask() { GameManager::Instance().TaskComplete(); }

// Sets an absolute height, not an offset: from (3, 1, 7), n = -20 gives (3, -20, 7).
void VehicleActivation::TransformposY(float n) {
    const vec3 p = transform().position();
    transform().setPosition({p.x, n, p.z});
}

// The group's transparency and touch settings are separate from the active state, so showing
// p1.control again does not restore them.
void VehicleActivation::VehicleActiveOnLast() {
    ControlGroup& group = p1.controls.get();
    group.alpha = 0;
    group.interactable = false;
    group.blocksTouches = false;
    hide(p1.padkitcanvas);
    hide(p1.control);
}

void VehicleActivation::OnTurorialJoystik() { requireFirst<GameTutorial>().ShowInstruction(1); }

void VehicleActivation::RobotWalk() {
    robotwalk->play();
    Log::info("walking");
}

void VehicleActivation::NoRobotWalk() { robotwalk->stop(); }

void VehicleActivation::reflect(TypeBuilder<VehicleActivation>& t) {
    t.field("p1", &VehicleActivation::p1)
        .field("p2", &VehicleActivation::p2)
        .field("p2ByVehicle", &VehicleActivation::p2ByVehicle)
        .field("gc", &VehicleActivation::gc)
        .field("Fireprefab", &VehicleActivation::Fireprefab)
        .required()
        .field("Animals", &VehicleActivation::Animals)
        .field("Animalslisttwo", &VehicleActivation::Animalslisttwo)
        .field("robotpos", &VehicleActivation::robotpos)
        .required()
        .field("watertank", &VehicleActivation::watertank)
        .field("helicopter", &VehicleActivation::helicopter)
        .field("Tutoriapath1", &VehicleActivation::Tutoriapath1)
        .field("waterpoolcol", &VehicleActivation::waterpoolcol)
        .field("movetowatertxt", &VehicleActivation::movetowatertxt)
        .field("robotwalk", &VehicleActivation::robotwalk)
        .field("Door_anim", &VehicleActivation::Door_anim)
        .field("amulance_car", &VehicleActivation::amulance_car)
        .field("cutScene", &VehicleActivation::cutScene)
        .field("cutScene_cam", &VehicleActivation::cutScene_cam);
    t.method("OnCageDoorOpen", &VehicleActivation::OnCageDoorOpen)
        .method("VehicleActive", &VehicleActivation::VehicleActive)
        .method("CamActiveOnVehicleActive", &VehicleActivation::CamActiveOnVehicleActive)
        .method("RobotCameraOnSecondAnimal", &VehicleActivation::RobotCameraOnSecondAnimal)
        .method("LastTask", &VehicleActivation::LastTask)
        .method("robotOff_Pexil", &VehicleActivation::robotOff_Pexil)
        .method("TransformposY", &VehicleActivation::TransformposY)
        .method("VehicleActiveOnLast", &VehicleActivation::VehicleActiveOnLast)
        .method("OnTurorialJoystik", &VehicleActivation::OnTurorialJoystik)
        .method("RobotWalk", &VehicleActivation::RobotWalk)
        .method("NoRobotWalk", &VehicleActivation::NoRobotWalk);
}

// Empty lists pass, and only lists that are filled but too short are reported.
void VehicleActivation::check(const VehicleActivation& self, SceneCheckReport& report) {
    // Each pick of the first group draws from the first nine templates.
    if (!self.Animals.empty() && self.Animals.count() < 9)
        report.problem("Animals",
                       "needs at least 9 templates, has " + std::to_string(self.Animals.count()));
    if (!self.Tutoriapath1.empty() && self.Tutoriapath1.count() < 6)
        report.problem("Tutoriapath1", "needs an entry for each of levels 1 to 6");
    // With a single entry, CurrentPlayer 2 would compute index 1, find nothing there and keep the
    // scene's p2.
    if (self.p2ByVehicle.count() == 1)
        report.problem("p2ByVehicle", "needs an entry for each vehicle, or none");
}

RESCUE_REGISTER(VehicleActivation);

}  // namespace rescue
