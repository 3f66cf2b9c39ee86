/*
 * Handles an animal in two trigger stages, both of which react to the tag "animal" and work on the
 * components the animal carries. The outer stage gives its NavAgent the door as destination and
 * starts the walk. The inner stage switches that agent off, fixes the animal to the seat and
 * releases the helicopter, which it reaches through p2 of the scene's first PlayerActive.
 */
#include "rescue/cage.h"

#include "firebrigade/player_active.h"
#include "frontend/game_tutorial.h"
#include "platform/animator.h"
#include "platform/minimap.h"
#include "platform/navigation.h"
#include "platform/require.h"
#include "rescue/vehicle_activation.h"
#include "session/game_manager.h"

namespace rescue {

namespace {
void show(const Ref<GameObject>& o) { o->setActive(true); }
void hide(const Ref<GameObject>& o) { o->setActive(false); }
}  // namespace

void Animalcoming::onTriggerEnter(Collider& other) {
    GameObject& animal = other.gameObject();
    if (!animal.compareTag("animal")) return;
    requireComponent<NavAgent>(animal).setDestination(cagedoor->transform().position());
    requireComponent<Animator>(animal).setTrigger("walk");
    // Child 1 is switched on here and AnimalInside switches child 0 off at the end, so an animal
    // needs at least two children, in this order.
    animal.transform().child(1).gameObject().setActive(true);
    hide(requireFirst<VehicleActivation>().p1.cam);
    Minimap::hideMarker(animal);
}

void Animalcoming::reflect(TypeBuilder<Animalcoming>& t) {
    t.field("cagedoor", &Animalcoming::cagedoor).required();
}

// This can run again while an animal stays inside, and a later run would ask for a RigidBody that
// has already been removed. Switching off this object's own collider near the end is what stops
// the repeats.
void AnimalInside::onTriggerStay(Collider& other) {
    GameObject& animal = other.gameObject();
    if (!animal.compareTag("animal")) return;
    auto& pa = requireFirst<PlayerActive>();
    requireComponent<BoxCollider>(pa.animaltriggercollider).setEnabled(false);
    requireComponent<Animator>(animal).setTrigger("nowalk");
    // The body is removed at the end of the frame, so it can still be frozen after the request.
    auto& body = requireComponent<RigidBody>(animal);
    destroy(body);
    // The agent still has the door as its destination from Animalcoming, so it is switched off
    // before the animal is placed on the seat.
    requireComponent<NavAgent>(animal).setEnabled(false);
    requireComponent<BoxCollider>(animal).setEnabled(false);
    body.constraints = Freeze::All;
    show(pa.p2.controls);
    Transform& seat = animalposincage->transform();
    // The animal takes the seat's world pose first and then becomes its child, so from there on it
    // moves with the cage.
    animal.transform().setPosition(seat.position());
    animal.transform().setRotation(seat.rotation());
    animal.transform().setParent(&seat);
    show(pa.p2.helipadkits);
    Minimap::setFollow(&pa.p2.obj->transform());
    // The helicopter may fly and turn again; its other freezes stay.
    auto& heli = requireComponent<RigidBody>(pa.p2.obj);
    heli.constraints &= ~Freeze::RotationY;
    heli.constraints &= ~Freeze::Position;
    show(pa.p2.cam);
    auto& door = requireComponent<Animator>(pa.cagedoor);
    door.setBool("cagedoorclose", true);
    door.setBool("cagedooropen", false);
    animal.transform().child(0).gameObject().setActive(false);
    // The cage takes no further animal.
    requireComponent<BoxCollider>(gameObject()).setEnabled(false);
    // GameTutorial2 is looked up only while its tutorial runs, so other scenes need none.
    // `Instruction` must then hold at least 16 entries.
    if (GameManager::Instance().gametutorial2) {
        auto& t2 = requireFirst<GameTutorial2>();
        hide(t2.Instruction[14]);
        show(t2.Instruction[15]);
    }
}

void AnimalInside::OnanimalIn() {
    auto& pa = requireFirst<PlayerActive>();
    show(pa.p2.helipadkits);
    show(pa.p2.cam);
}

void AnimalInside::reflect(TypeBuilder<AnimalInside>& t) {
    t.field("animalposincage", &AnimalInside::animalposincage).required();
    t.method("OnanimalIn", &AnimalInside::OnanimalIn);
}

void cage_animal::onEnable() { hide(water_cage); }

void cage_animal::reflect(TypeBuilder<cage_animal>& t) {
    t.field("water_cage", &cage_animal::water_cage).required();
}

RESCUE_REGISTER(Animalcoming);
RESCUE_REGISTER(AnimalInside);
RESCUE_REGISTER(cage_animal);

}  // namespace rescue
