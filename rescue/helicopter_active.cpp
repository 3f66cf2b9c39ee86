/*
 * Reacts to the zone the helicopter is in and runs the chain from landing to robot. The zone's tag
 * picks the branch: a finish point needs all four corners inside and no earlier landing since
 * entry, then leads through land() to the animal release and a scheduled RobotActive(). Level data
 * comes from `gc` and the indexes in GameManager, so start() must have found the controller before
 * a landing. The remaining public operations are independent panel commands for water, height and
 * pump.
 */
#include "rescue/helicopter_active.h"

#include "firebrigade/vehicle_zone.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/require.h"
#include "platform/scene_check.h"
#include "platform/ui.h"
#include "platform/vehicles.h"
#include "rescue/vehicle_activation.h"
#include "session/game_controller.h"
#include "session/game_manager.h"

namespace rescue {

namespace {
void show(const Ref<GameObject>& o) { o->setActive(true); }
void hide(const Ref<GameObject>& o) { o->setActive(false); }
}  // namespace

void HelicopterActive::start() { gc = findFirst<GameController>(); }

// CurrentLevel counts from 1 and the list from 0, so level 3 reads Levels[2]. A CurrentLevel of 0
// would index before the list.
Level_Data& HelicopterActive::level() const {
    return gc->Levels[GameManager::Instance().CurrentLevel - 1];
}

void HelicopterActive::onTriggerStay(Collider& other) {
    const GameObject& zone = other.gameObject();
    if (zone.compareTag("finishpoint")) {
        Log::info("finishpoint");
        // One landing per entry: staying in a finish point the objective flow leaves shown
        // reports, releases and hands over no more.
        if (fourCornersInside(corners, other) && landing_.begin(other)) land(other);
    }
    // Player 1 must have all four corners inside and has its car stopped; player 2 gets the water
    // controls as soon as it touches the zone. This repeats while the contact lasts, but it sets
    // the same values again.
    if (zone.compareTag("Firepoint")) {
        const int player = GameManager::Instance().CurrentPlayer;
        if (player == 1 && fourCornersInside(corners, other)) {
            if (auto* car = sibling<CarController>("needs a CarController to stop")) {
                car->engineRunning = false;
                car->controlEnabled = false;
            }
            show(p2.watercontrols);
            hide(p2.controls);
        }
        if (player == 2) {
            show(p2.watercontrols);
            hide(p2.controls);
        }
    }
}

// Runs for whatever collider is left, not just finish points; one that was never landed in is not
// in the latch, and nothing changes.
void HelicopterActive::onTriggerExit(Collider& other) { landing_.end(other); }

// Turns false as soon as onTriggerStay marks the volume, before land() runs. FinishLanding::report
// relies on this to tell a lander that is done from one still to come.
bool HelicopterActive::landsIn(const Collider& volume) const {
    return volume.gameObject().compareTag("finishpoint") && !landing_.landed(volume) &&
           fourCornersInside(corners, volume);
}

void HelicopterActive::land(Collider& finishPoint) {
    Log::info("corners");
    hide(p2.controls);
    FinishLanding::report(*this, finishPoint);
    Minimap::hideMarker(finishPoint.gameObject());
    // Clearing `engineRunning` is enough to make driving() false; `controlEnabled` keeps its
    // value.
    if (auto* car = sibling<CarController>("needs a CarController to stop"))
        car->engineRunning = false;
    releaseSecondAnimalGroup();
    // The hand-over is deferred, so the landing steps above are complete before the robot is
    // placed.
    schedule(&HelicopterActive::RobotActive, 1.5f);
}

// The group takes the templates at the head of the template list, in reverse order.
void HelicopterActive::releaseSecondAnimalGroup() {
    // With AnimalActivepos = 3, k runs 2, 1, 0 and templates 2, 1 and 0 are spawned at the
    // positions of the same index, then erased. Counting down keeps the lower indexes valid after
    // an erase; counting up would skip entries. Both lists need at least AnimalActivepos entries,
    // and a count of 0 releases nothing.
    const GameManager& gm = GameManager::Instance();
    const Animalspos& group = level().animalsspawnpoint[gm.AnimalsActiveIndex];
    auto& va = requireFirst<VehicleActivation>();
    for (int k = group.AnimalActivepos - 1; k >= 0; --k) {
        // Copied, because the list entry it comes from is erased below.
        const Prefab animal = va.Animals[k];
        const Transform& at = *group.AnimalActivepositions[k];
        // A spawn that yields null is not listed, yet its template is still used up.
        if (GameObject* spawned = animal.instantiate(at.position(), at.rotation()))
            va.Animalslisttwo.push_back(spawned);
        if (auto it = std::find(va.Animals.begin(), va.Animals.end(), animal);
            it != va.Animals.end())
            va.Animals.erase(it);
    }
}

void HelicopterActive::RobotActive() {
    GameManager& gm = GameManager::Instance();
    if (gm.CurrentPlayer == 1) show(p1.padkitcontrols);
    hide(p2.cam);
    Transform& robot = p1.obj->transform();
    Minimap::setFollow(&robot);
    const int i = gm.PlayerActiveIndex;
    // The same index picks the spawn entry and the position within it: with i = 1, the second
    // position of the second entry. Entry i therefore needs at least i + 1 positions.
    const Transform& placement = *level().playerspawnpoint[i].Activepositions[i];
    robot.setPosition(placement.position());
    robot.setRotation(placement.rotation());
    // Advanced after the placement is read, so the next hand-over uses the following entry.
    ++gm.PlayerActiveIndex;
    ControlGroup& controls = *p1.controls;
    controls.alpha = 1;
    controls.interactable = true;
    controls.blocksTouches = true;
    show(p1.cam);
}

void HelicopterActive::WaterEffect() {
    show(watercam);
    hide(dRVcam);
    show(water1);
}

// Exact reverse of WaterEffect(), so one of the two cameras is on after either call.
void HelicopterActive::NoWaterEffect() {
    hide(watercam);
    show(dRVcam);
    hide(water1);
}

void HelicopterActive::TransformY(float n) {
    const vec3 p = transform().position();
    transform().setPosition(vec3(p.x, n, p.z));
}

// Turns by a fixed step per call, not by time; one call of Pumprotator2() cancels one of this.
void HelicopterActive::Pumprotator() {
    waterpump->transform().rotate(kUp, 15, Space::Self);
    Log::info("waterpump");
}

void HelicopterActive::Pumprotator2() {
    waterpump->transform().rotate(kUp, -15, Space::Self);
    Log::info("waterpump");
}

void HelicopterActive::PumpOut() {
    auto& body = requireComponent<RigidBody>(waterpump);
    body.addRelativeForce(vec3(0, 5, 0), ForceMode::Force);
    releaseHoverHeight(body);
    // The height is tested right after it is freed: a pump at 0.5 stays free until OnPumpBtnUp(),
    // one at 0 is held again within this same call.
    if (waterpump->transform().position().y <= 0) setHoverSet(body);
}

void HelicopterActive::OnPumpBtnUp() { setHoverSet(requireComponent<RigidBody>(waterpump)); }

void HelicopterActive::reflect(TypeBuilder<HelicopterActive>& t) {
    using H = HelicopterActive;
    t.field("p1", &H::p1)
        .field("p2", &H::p2)
        .field("gc", &H::gc)
        .field("corners", &H::corners)
        .field("water1", &H::water1)
        .field("watercam", &H::watercam)
        .field("dRVcam", &H::dRVcam)
        .field("waterpump", &H::waterpump);
    t.method("RobotActive", &H::RobotActive)
        .method("WaterEffect", &H::WaterEffect)
        .method("NoWaterEffect", &H::NoWaterEffect)
        .method("TransformY", &H::TransformY)
        .method("Pumprotator", &H::Pumprotator)
        .method("Pumprotator2", &H::Pumprotator2)
        .method("PumpOut", &H::PumpOut)
        .method("OnPumpBtnUp", &H::OnPumpBtnUp);
}

void HelicopterActive::check(const HelicopterActive& self, SceneCheckReport& report) {
    if (self.corners.count() != 4)
        report.problem("corners",
                       "needs exactly four corners, has " + std::to_string(self.corners.count()));
    // The pump is examined only when it is set, because the test goes through the reference.
    if (self.waterpump && !self.waterpump->getComponent<RigidBody>())
        report.problem("waterpump", "the pump needs a RigidBody");
    if (!self.gameObject().getComponent<CarController>())
        report.problem("", "the helicopter needs a CarController");
}

RESCUE_REGISTER(HelicopterActive);

}  // namespace rescue
