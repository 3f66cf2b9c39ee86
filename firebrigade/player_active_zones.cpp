// PlayerActive: the zone triggers of the missions, the gates, and the rope and cage steps.
#include "firebrigade/player_active.h"
#include "firebrigade/vehicle_zone.h"
#include "frontend/game_tutorial.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/navigation.h"
#include "platform/require.h"
#include "platform/vehicles.h"
#include "rescue/vehicle_activation.h"
#include "session/game_controller.h"
#include "session/game_manager.h"

namespace rescue {

namespace {
void show(const Ref<GameObject>& o) { o->setActive(true); }
void hide(const Ref<GameObject>& o) { o->setActive(false); }
void show(const Ref<Slider>& s) { s->gameObject().setActive(true); }

// The four-corner test, run at most once per stay call.
class CornerTest {
  public:
    // Both arguments are held by reference, so a CornerTest must not outlive the trigger call that
    // made it.
    CornerTest(const List<Ref<Transform>>& corners, const Collider& zone)
        : corners_(corners), zone_(zone) {}
    // Later branches of one stay call reuse the stored answer, and a call whose player check fails
    // skips the bounds tests altogether.
    bool passes() {
        if (!tested_) {
            inside_ = fourCornersInside(corners_, zone_);
            tested_ = true;
        }
        return inside_;
    }

  private:
    const List<Ref<Transform>>& corners_;
    const Collider& zone_;
    bool tested_ = false;
    bool inside_ = false;
};

// Looks the animal up anew by animalcolidercounter, which animalPick raises: at 2 it is the third
// entry of Animalslisttwo. The counter must stay put between dropOff and LasttaskOnlastpoint for
// both to reach the same animal.
GameObject& currentAnimal() {
    auto& va = requireFirst<VehicleActivation>();
    return va.Animalslisttwo[GameManager::Instance().animalcolidercounter].get();
}
}  // namespace

// Clears both the engine and the control flag, or does nothing when no CarController is found.
// WaterParticlesEffect::FireOff sets both again on p2.obj once player 1 has put out a fire group.
void PlayerActive::stopTankerEngine() {
    if (auto* car = sibling<CarController>("needs a CarController to stop the tanker")) {
        car->engineRunning = false;
        car->controlEnabled = false;
    }
}

// Picks the zone's handler by tag. Stay calls let the corner tests be asked again until the whole
// vehicle is inside, which a single entry call could not do.
void PlayerActive::onTriggerStay(Collider& other) {
    auto& gm = GameManager::Instance();
    const std::string& tag = other.gameObject().tag();
    if (tag == "Hospital_park") {
        if (auto* body = sibling<RigidBody>("needs a RigidBody to stop at the hospital"))
            body->isKinematic = true;
        gm.TaskComplete();
    } else if (tag == "parkingoff") {
        // parkingoff and finishpoint share parkingStay and differ in the method that takes over
        // for player 1: Robot_Active here, RobotActive below. The names differ by an underscore
        // alone.
        parkingStay(other, &PlayerActive::Robot_Active);
    } else if (tag == "finishpoint") {
        parkingStay(other, &PlayerActive::RobotActive);
    } else if (tag == "animalpickpoint") {
        animalPick(other);
    } else if (tag == "helilastfinishpoint") {
        dropOff(other);
    } else if (tag == "Firepoint") {
        fireStay(other);
    } else if (tag == "waterfill") {
        if (gm.CurrentPlayer == 1) {
            gm.GameLoose(0);
        } else if (gm.CurrentPlayer == 2) {
            show(p2.watercontainerdownbtn);
            requireComponent<BoxCollider>(rope).isTrigger = true;
            hide(requireFirst<VehicleActivation>().movetowatertxt);
            // Asked on each stay call, but ShowInstruction ignores 7 unless message 7 is on show,
            // so the tutorial advances once.
            if (gm.gametutorial2) requireFirst<GameTutorial2>().ShowInstruction(7);
        }
    }
}

void PlayerActive::parkingStay(Collider& other, void (PlayerActive::*handOver)()) {
    auto& gm = GameManager::Instance();
    // Scheduled ahead of the player and corner tests, so touching the zone is enough to hide the
    // level's Tutoriapath1 entry four seconds later.
    schedule(&PlayerActive::path_points, 4);
    CornerTest inside(corners, other);
    if (gm.CurrentPlayer == 1 && inside.passes()) {
        Log::info("corners");
        show(p2.doorcam);
        hide(p2.cam);
        requireComponent<Animator>(p2.objanim).setBool("DoorOpen", true);
        hide(p2.controls);
        Minimap::hideMarker(other.gameObject());
        stopTankerEngine();
        schedule(handOver, 1.5f);
        if (gm.CurrentPlayer == 1 && gm.gametutorial) {
            auto& t1 = requireFirst<GameTutorial>();
            hide(t1.Instruction[1]);
            hide(t1.Instruction[6]);
            hide(t1.Instruction[8]);
        }
    }
    // The helicopter's finish-point landing is shared with HelicopterActive: once per entry, and
    // one objective between them.
    const bool finishPoint = other.gameObject().compareTag("finishpoint");
    // Operand order matters: begin() marks the landing, so it is asked last. Asked before the
    // corner test, it would let a vehicle still half outside use up its one landing for this
    // entry. A parkingoff zone skips begin().
    if (gm.CurrentPlayer == 2 && inside.passes() && (!finishPoint || landing_.begin(other))) {
        hide(p2.helipadkits);
        hide(p2.controls);
        show(movetocagetxt);
        if (finishPoint)
            FinishLanding::report(*this, other);
        else
            gm.TaskComplete();
        Minimap::hideMarker(other.gameObject());
        requireComponent<RigidBody>(p2.obj).constraints = Freeze::All;
        show(cagedownbtn);
        if (gm.gametutorial2) {
            auto& t2 = requireFirst<GameTutorial2>();
            show(t2.Instruction[13]);
            hide(t2.Instruction[12]);
        }
    }
}

// Switches from p2's camera and controls to p1's. p2.obj is frozen on every axis so that it holds
// its place meanwhile, and the counter is raised so that currentAnimal() moves on to the next
// entry.
void PlayerActive::animalPick(Collider& other) {
    auto& gm = GameManager::Instance();
    if (gm.CurrentPlayer != 2 || !fourCornersInside(corners, other)) return;
    Minimap::setFollow(&p1.obj->transform());
    hide(p2.helipadkits);
    hide(p2.controls);
    gm.TaskComplete();
    Minimap::hideMarker(other.gameObject());
    hide(p2.cam);
    show(p1.cam);
    show(p1.padkitcontrols);
    show(p1.control);
    requireComponent<RigidBody>(p2.obj).constraints = Freeze::All;
    ++gm.animalcolidercounter;
    show(movetocagetxt);
    requireComponent<BoxCollider>(cagedoor).setEnabled(true);
}

void PlayerActive::dropOff(Collider& other) {
    auto& gm = GameManager::Instance();
    if (gm.CurrentPlayer != 2 || !fourCornersInside(corners, other)) return;
    Minimap::hideMarker(other.gameObject());
    hide(p2.cam);
    hide(p2.helipadkits);
    hide(p2.controls);
    auto& door = requireComponent<Animator>(cagedoor);
    door.setBool("cagedooropen", true);
    door.setBool("cagedoorclose", false);

    const Animalslast& drop = level().animallastspawnpoint[0];
    currentAnimal().transform().child(0).gameObject().setActive(true);
    // Order counts: the animal is placed before its NavAgent is enabled, then leaves its parent,
    // and gets its destination last, when the agent is on.
    currentAnimal().transform().setPosition(drop.Animallastposition->position());
    currentAnimal().transform().setRotation(drop.Animallastposition->rotation());
    requireComponent<NavAgent>(currentAnimal()).setEnabled(true);
    currentAnimal().addComponent<RigidBody>();
    requireComponent<BoxCollider>(currentAnimal()).isTrigger = false;
    requireComponent<Animator>(currentAnimal()).setTrigger("walk");
    currentAnimal().transform().setParent(nullptr);
    requireComponent<NavAgent>(currentAnimal())
        .setDestination(drop.Animallastmovepoint->position());

    if (gm.gametutorial2) hide(requireFirst<GameTutorial2>().Instruction[15]);
    --gm.countanimals;
    schedule(&PlayerActive::LasttaskOnlastpoint, 3);
    gm.TaskComplete();
}

void PlayerActive::fireStay(Collider& other) {
    auto& gm = GameManager::Instance();
    CornerTest inside(corners, other);
    // Outside the tutorial the body turns kinematic, so forces no longer move the vehicle; FireOff
    // reverts that when the group is out. The tutorial branch below switches the zone's collider
    // off instead and runs Tutorial a second later.
    if (gm.CurrentPlayer == 1 && !gm.gametutorial && inside.passes()) {
        stopTankerEngine();
        if (auto* body = sibling<RigidBody>("needs a RigidBody to stop at a fire point"))
            body->isKinematic = true;
        Log::info("firepoint");
        show(p2.waterthroughcontrols);
        show(fireBar);
        hide(p2.controls);
    }
    if (gm.CurrentPlayer == 1 && gm.gametutorial && inside.passes()) {
        show(fireBar);
        requireComponent<BoxCollider>(other.gameObject()).setEnabled(false);
        hide(p2.controls);
        stopTankerEngine();
        schedule(&PlayerActive::Tutorial, 1);
    }
    // No corner test here: for player 2 touching the zone is enough, provided waterfillcounter is
    // exactly 1 and some water is left.
    if (gm.CurrentPlayer == 2 && gm.waterfillcounter == 1 && waterLevel() > 0) {
        show(fireBar);
        hide(p2.cam);
        show(watercam);
        Log::info("waterCame true here");
        hide(dRVcam);
        show(p2.watercontrols);
    }
    if (gm.CurrentPlayer == 2 && gm.gametutorial2 && inside.passes()) {
        show(fireBar);
        auto& t2 = requireFirst<GameTutorial2>();
        show(t2.Instruction[10]);
        hide(t2.Instruction[9]);
    }
    if (gm.Countfire == 0) Log::info("countfireiszerooooo");
}

// Asks the same questions as parkingStay's helicopter landing, but through landed() instead of
// begin(), so that asking does not use up the landing.
bool PlayerActive::landsIn(const Collider& volume) const {
    return GameManager::Instance().CurrentPlayer == 2 &&
           volume.gameObject().compareTag("finishpoint") && !landing_.landed(volume) &&
           fourCornersInside(corners, volume);
}

void PlayerActive::onTriggerExit(Collider& other) {
    // Stays ahead of the tag check: below it, leaving a finish point would return early and its
    // landing would remain open.
    landing_.end(other);
    if (!other.gameObject().compareTag("waterfill")) return;
    auto& gm = GameManager::Instance();
    if (gm.CurrentPlayer == 2)
        hide(p2.watercontainerdownbtn);
    else if (gm.CurrentPlayer == 1)
        gm.GameLoose(0);
}

void PlayerActive::onTriggerEnter(Collider& other) {
    const int levelNumber = GameManager::Instance().CurrentLevel;
    // The level branch sets both pointers or returns, so neither is null when the tags are
    // compared. In level 10, entering a cubefront collider makes cubeback10 solid.
    const Ref<GameObject>* front = nullptr;
    const Ref<GameObject>* back = nullptr;
    if (levelNumber == 9) {
        front = &CubeFront;
        back = &CubeBack;
    } else if (levelNumber == 10) {
        front = &cubefront10;
        back = &cubeback10;
    } else if (levelNumber == 12) {
        front = &cubefront12;
        back = &cubeback12;
    } else {
        return;
    }
    // Entering one block makes the other solid, for good.
    if (other.gameObject().compareTag("cubefront"))
        requireComponent<BoxCollider>(*back).isTrigger = false;
    else if (other.gameObject().compareTag("cubeback"))
        requireComponent<BoxCollider>(*front).isTrigger = false;
}

// Levels count from 1 and the list from 0, so level 4 hides Tutoriapath1[3]. The range check keeps
// levels above 6 from indexing the list.
void PlayerActive::path_points() {
    const int n = GameManager::Instance().CurrentLevel;
    if (n >= 1 && n <= 6) hide(Tutoriapath1[n - 1]);
}

// Ends what dropOff began three seconds earlier: the animal has had that time to walk, and both
// door flags are set to the opposite of dropOff's values.
void PlayerActive::LasttaskOnlastpoint() {
    currentAnimal().transform().child(0).gameObject().setActive(false);
    currentAnimal().setActive(false);
    auto& door = requireComponent<Animator>(cagedoor);
    door.setBool("cagedooropen", false);
    door.setBool("cagedoorclose", true);
    show(p2.cam);
    show(p2.helipadkits);
    show(p2.controls);
}

void PlayerActive::Ropedown() {
    show(animalrope);
    schedule(&PlayerActive::BoriTransfer, 0.5f);
}

// Bori is moved to the rope end before it is parented there, so it starts at the end and then
// follows the rope.
void PlayerActive::BoriTransfer() {
    Transform& end = requireFirst<VehicleActivation>().p2.RopeEnd->transform();
    p1.Bori->transform().setPosition(end.position());
    p1.Bori->transform().setParent(&end);
    show(p1.padkitcontrols);
    show(p1.control);
    GameManager::Instance().animalrope = true;
}

void PlayerActive::AnimalMoveOnCageDown() {
    GameObject& first = requireFirst<VehicleActivation>().Animalslisttwo[0].get();
    requireComponent<NavAgent>(first).setDestination(cagepos->position());
}

// Tests the height before each step of 2 units: from 5 the cage goes to 3, 1 and -1, where the
// loop ends. It can stop almost 2 units below zero, and a cage already at or below 0 is not moved.
Routine PlayerActive::CageDown() {
    while (Cage->transform().position().y > 0) {
        co_await seconds(0.01);
        Cage->transform().translate({0, -2, 0}, Space::World);
        Log::info("coroutine called");
    }
}

}  // namespace rescue
