/*
 * Trigger callbacks keep the state that update acts on: enter looks up the bus, stay raises
 * busseen and exit clears it, and each frame with the flag up starts one short walking routine.
 * The collision handlers work apart from this and deactivate the passenger they touch instead of
 * destroying it. For the sideways push, the axis is sampled in the physics step and applied in the
 * frame update through Rightinput.
 */
#include "rescue/passengers.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace rescue {

namespace {
bool isBus(const Ref<Transform>& bus, Collider& other) { return bus == &other.transform(); }
}  // namespace

void passengermove::awake() { busseen = false; }

void passengermove::update() {
    if (busseen) startRoutine(Busfound());
}

void passengermove::onTriggerEnter(Collider& other) {
    // Stay and exit compare against this stored transform, so it is refreshed before anything
    // else. Without a tagged object it is null and no collider matches.
    GameObject* found = findWithTag("bus");
    bus = found ? &found->transform() : nullptr;
    if (isBus(bus, other)) Log::info("triggerenter");
}

void passengermove::onTriggerStay(Collider& other) {
    if (isBus(bus, other)) busseen = true;
}

void passengermove::onTriggerExit(Collider& other) {
    if (isBus(bus, other)) busseen = false;
}

Routine passengermove::Busfound() {
    co_await seconds(0);
    // Read after the wait, so the step uses the place the bus has by then.
    const vec3 target = bus->position();
    Transform& self = transform();
    // Aiming at the passenger's own height keeps forward() level. The distance test below still
    // counts height: at 1.0 with minDis 0.9 it walks, at 0.8 it only turns.
    self.lookAt(vec3(target.x, self.position().y, target.z));
    if (glm::distance(self.position(), target) >= minDis)
        self.translate(self.forward() * (moveseed * Time::deltaTime()), Space::World);
}

void passengermove::reflect(TypeBuilder<passengermove>& t) {
    t.field("bus", &passengermove::bus)
        .field("moveseed", &passengermove::moveseed)
        .field("minDis", &passengermove::minDis)
        .field("busseen", &passengermove::busseen);
    t.method("Busfound", &passengermove::StartBusfound);
}

void PasengerCollision::onCollisionEnter(const Collision& collision) {
    GameObject& other = *collision.gameObject;
    if (!other.compareTag("passenger")) return;
    Log::info("colider");
    other.setActive(false);
}

void Colliderpassenger::onCollisionEnter(const Collision& collision) {
    GameObject& other = *collision.gameObject;
    if (other.compareTag("passenger")) other.setActive(false);
}

void BusMove::fixedUpdate() { GetInput(); }

void BusMove::GetInput() { Rightinput = Input::axis("Horizontal"); }

void BusMove::update() {
    // Input to the left is negative and never passes. At full input and speed 5, a frame of 0.02 s
    // moves 5 * 1 * 0.02 = 0.1 units.
    if (Rightinput > inputdelay)
        transform().translate(vec3(speed * Rightinput * Time::deltaTime(), 0, 0), Space::Self);
}

void BusMove::reflect(TypeBuilder<BusMove>& t) {
    t.field("inputdelay", &BusMove::inputdelay)
        .field("speed", &BusMove::speed)
        .field("Rightinput", &BusMove::Rightinput);
    t.method("GetInput", &BusMove::GetInput);
}

RESCUE_REGISTER(passengermove);
RESCUE_REGISTER(PasengerCollision);
RESCUE_REGISTER(Colliderpassenger);
RESCUE_REGISTER(BusMove);

}  // namespace rescue
