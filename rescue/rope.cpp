/*
 * Builds chains of jointed segments at run time and links single ones to their parents. The reset
 * and spawn fields are one-shot requests that update polls and clears. Spawn finds the previous
 * segment by a name derived from the parent's child count, so segments must be named right after
 * they are parented and before the next one is made.
 */
#include "rescue/rope.h"

#include <string>

#include "platform/scene.h"
#include "platform/scene_check.h"

namespace rescue {

void SpawnRope::update() {
    if (reset) {
        for (GameObject* o : findAllWithTag("Player")) destroy(*o);
        reset = false;
    }
    if (spawn) {
        Spawn();
        spawn = false;
    }
}

void SpawnRope::Spawn() {
    // The cast drops the fraction: length 1 with spacing 0.21 gives 4.76, so 4 segments, placed
    // 0.21 to 0.84 above the origin.
    const int count = static_cast<int>(static_cast<float>(length) / partDistance);
    Transform& parent = parentObject->transform();
    const vec3 origin = transform().position();
    for (int i = 0; i < count; ++i) {
        const vec3 at = origin + vec3(0, partDistance * static_cast<float>(i + 1), 0);
        GameObject* made = partPrefab.instantiate(at, quat(1, 0, 0, 0), &parent);
        // A failed instantiation ends the rope early and keeps the segments already made.
        if (!made) return;
        GameObject& part = *made;
        part.transform().setEulerAngles(vec3(100, 0, 0));
        part.setName(std::to_string(parent.childCount()));
        CharacterJoint* joint = part.getComponent<CharacterJoint>();
        if (!joint) throw MissingReference("rope segment '" + part.name() + "' has no joint");
        // The lowest segment has no earlier one to hang on to, so it loses its joint and keeps
        // only its body.
        if (i == 0) {
            destroy(*joint);
            continue;
        }
        // Under an empty parent the second segment is named "2" and looks for "1"; if the parent
        // already had three children, the names start at "4".
        Transform* previous = parent.find(std::to_string(parent.childCount() - 1));
        if (!previous) throw MissingReference("no rope segment before '" + part.name() + "'");
        joint->connectedBody = previous->gameObject().getComponent<RigidBody>();
    }
}

void SpawnRope::reflect(TypeBuilder<SpawnRope>& t) {
    t.field("partPrefab", &SpawnRope::partPrefab)
        .required()
        .field("parentObject", &SpawnRope::parentObject)
        .required()
        .field("length", &SpawnRope::length)
        .field("partDistance", &SpawnRope::partDistance)
        .field("reset", &SpawnRope::reset)
        .field("spawn", &SpawnRope::spawn);
    t.method("Spawn", &SpawnRope::Spawn);
}

void Ropescript::start() {
    CharacterJoint* joint = gameObject().getComponent<CharacterJoint>();
    Transform* parent = transform().parent();
    if (!joint || !parent) throw MissingReference("a rope link needs a joint and a parent");
    joint->connectedBody = parent->gameObject().getComponent<RigidBody>();
}

void SpawnRope::check(const SpawnRope& self, SceneCheckReport& report) {
    const GameObject* part = self.partPrefab.object.tryGet();
    if (part && (!part->getComponent<RigidBody>() || !part->getComponent<CharacterJoint>()))
        report.problem("partPrefab", "a segment needs a RigidBody and a CharacterJoint");
    // Spawn divides by this spacing, so zero or a negative value gives no usable segment count.
    if (self.partDistance <= 0) report.problem("partDistance", "must be above 0");
}

RESCUE_REGISTER(SpawnRope);
RESCUE_REGISTER(Ropescript);

}  // namespace rescue
