/*
 * Chases the tagged player while it is inside the trigger volume. The stay and exit events set and
 * clear playerseen, and update acts on that flag once per frame. Without a tagged object isPlayer
 * is false for any collider, so the events never raise the flag.
 */
#include "robot/on_trigger.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace rescue {

void OnTrigger::awake() {
    GameObject* found = findWithTag("player1");
    if (!found) Log::warning(gameObject().name(), ": no object tagged player1 to chase");
    player = found ? &found->transform() : nullptr;
    playerseen = false;
}

void OnTrigger::update() {
    if (playerseen) Playerfound();
}

// Compares transforms by address, so a collider on a child of the player does not count.
bool OnTrigger::isPlayer(const Collider& other) const {
    return player && &other.transform() == player.tryGet();
}

void OnTrigger::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) Log::info("triggerenter");
}

void OnTrigger::onTriggerStay(Collider& other) {
    if (isPlayer(other)) playerseen = true;
}

void OnTrigger::onTriggerExit(Collider& other) {
    if (isPlayer(other)) playerseen = false;
}

void OnTrigger::Playerfound() {
    Transform& self = transform();
    const vec3 target = player->position();
    // Aims at the player's x and z but at the chaser's own height, so it turns without tilting.
    self.lookAt(vec3(target.x, self.position().y, target.z));
    // The distance includes height, unlike the aim: a player 1 unit higher is never nearer than
    // the 0.9 of minDis, so the chaser keeps walking.
    if (glm::distance(self.position(), target) >= minDis)
        self.translate(kForward * (moveseed * Time::deltaTime()), Space::Self);
    if (glm::distance(self.position(), player->position()) >= maxDis) Log::info("maxdis");
}

void OnTrigger::reflect(TypeBuilder<OnTrigger>& t) {
    t.field("player", &OnTrigger::player)
        .field("moveseed", &OnTrigger::moveseed)
        .field("maxDis", &OnTrigger::maxDis)
        .field("minDis", &OnTrigger::minDis)
        .field("playerseen", &OnTrigger::playerseen);
    t.method("Playerfound", &OnTrigger::Playerfound);
}

RESCUE_REGISTER(OnTrigger);

}  // namespace rescue
