#pragma once
// Chase cameras: behind and above the target at a fixed pitch, turning with its heading by
// critically damped smoothing, closer when the view is blocked; or parked at fixed viewpoints.
// FollowCamera and FollowTransformationcamera differ only in their default distance.
#include "platform/behaviour.h"
#include "platform/physics.h"

namespace rescue {

class ChaseCamera : public Behaviour {
  public:
    Ref<Transform> target;
    float smooth = 0.3f;
    float distance;
    float height = 1;
    float Angle = 20;
    List<Ref<Transform>> cameraSwitchView;
    LayerMask lineOfSightMask;
    float yVelocity = 0;
    float xVelocity = 0;
    int Switch = 0;
    Ref<RigidBody> rb;
    float Speed = 0;

    // After every frame update: places and turns the camera.
    void lateUpdate() override;
    // Next fixed viewpoint; back to following after the last.
    void CameraSwitch();
    // The camera's distance from `pivot` along the unit `direction`: up to the first blocking
    // collider, at most `distance`.
    float AdjustLineOfSight(vec3 pivot, vec3 direction) const;

    template <class T>
    static void reflect(TypeBuilder<T>& t) {
        t.field("target", &ChaseCamera::target)
            .required()
            .field("smooth", &ChaseCamera::smooth)
            .range(0, 1e6)
            .field("distance", &ChaseCamera::distance)
            .field("height", &ChaseCamera::height)
            .field("Angle", &ChaseCamera::Angle)
            .field("cameraSwitchView", &ChaseCamera::cameraSwitchView)
            .field("lineOfSightMask", &ChaseCamera::lineOfSightMask)
            .field("yVelocity", &ChaseCamera::yVelocity)
            .field("xVelocity", &ChaseCamera::xVelocity)
            .field("Switch", &ChaseCamera::Switch)
            .field("rb", &ChaseCamera::rb)
            .field("Speed", &ChaseCamera::Speed);
        t.method("CameraSwitch", &ChaseCamera::CameraSwitch);
    }
    static void check(const ChaseCamera& self, SceneCheckReport& report);

  protected:
    explicit ChaseCamera(float defaultDistance) : distance(defaultDistance) {}
};

class FollowCamera : public ChaseCamera {
  public:
    FollowCamera() : ChaseCamera(5) {}
};

class FollowTransformationcamera : public ChaseCamera {
  public:
    FollowTransformationcamera() : ChaseCamera(6) {}
};

}  // namespace rescue
