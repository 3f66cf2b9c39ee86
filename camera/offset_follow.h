#pragma once
// Offset followers: keep the offset to the target taken at start and glide towards target +
// offset every physics step, without turning. Camerafollow names its target `robot`,
// cameramovement `target`.
#include "platform/behaviour.h"

namespace rescue {

class OffsetFollower : public Behaviour {
  public:
    float smoothing = 5;
    vec3 offset{0};

    void start() override;
    // Covers smoothing × step of the remaining way (all of it at 1 or more).
    void fixedUpdate() override;

  protected:
    Ref<Transform> followed;
    template <class T>
    static void reflectWith(TypeBuilder<T>& t, const char* targetName) {
        t.field(targetName, &OffsetFollower::followed)
            .required()
            .field("smoothing", &OffsetFollower::smoothing)
            .field("offset", &OffsetFollower::offset);
    }
};

class Camerafollow : public OffsetFollower {
  public:
    Ref<Transform>& robot = followed;
    static void reflect(TypeBuilder<Camerafollow>& t) { reflectWith(t, "robot"); }
};

class cameramovement : public OffsetFollower {
  public:
    Ref<Transform>& target = followed;
    static void reflect(TypeBuilder<cameramovement>& t) { reflectWith(t, "target"); }
};

}  // namespace rescue
