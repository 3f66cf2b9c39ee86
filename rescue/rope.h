#pragma once
// Ropes of jointed segments: SpawnRope builds a hanging rope on request and tears ropes down;
// Ropescript joins a rope link to the body of its parent.
#include "platform/behaviour.h"
#include "platform/physics.h"
#include "platform/prefab.h"
#include "platform/scene_check.h"

namespace rescue {

class SpawnRope : public Behaviour {
  public:
    Prefab partPrefab;             // one segment: a rigid body and a character joint
    Ref<GameObject> parentObject;  // parent of every segment
    int length = 1;                // world units
    float partDistance = 0.21f;    // spacing of the segments
    bool reset = false;            // request: destroy every object tagged "Player"
    bool spawn = false;            // request: build a rope

    // Serves the two requests, reset first.
    void update() override;
    // Builds the rope upward from this object, each segment named by the parent's child count
    // and joined to the one made before it.
    void Spawn();

    static void reflect(TypeBuilder<SpawnRope>& t);
    static void check(const SpawnRope& self, SceneCheckReport& report);
};

class Ropescript : public Behaviour {
  public:
    // Connects this object's character joint to the rigid body of its parent.
    void start() override;
};

}  // namespace rescue
