/*
 * Places a camera behind its target or at a fixed viewpoint, as Switch selects: 0 follows, and n
 * uses cameraSwitchView[n - 1]. CameraSwitch steps that number and lateUpdate acts on it.
 */
#include "camera/follow_camera.h"

#include "platform/scene_check.h"
#include "platform/time.h"

namespace rescue {

void ChaseCamera::lateUpdate() {
    Transform& cam = transform();
    const float dt = Time::deltaTime();
    if (Switch != 0) {
        const Transform& view = *cameraSwitchView[static_cast<std::size_t>(Switch - 1)];
        // The position jumps at once while the rotation eases, by a tenth at 0.02 s a frame.
        cam.setPosition(view.position());
        cam.setRotation(nlerpClamped(cam.rotation(), view.rotation(), 5 * dt));
        return;
    }
    const float yaw =
        smoothDampAngle(cam.eulerAngles().y, target->eulerAngles().y, yVelocity, smooth, dt);
    // Set before `back` is read from the rotation, so the camera looks at the pivot.
    cam.setEulerAngles(vec3(Angle, yaw, 0));
    const vec3 back = cam.rotation() * vec3(0, 0, -1);
    const vec3 pivot = target->position() + vec3(0, height, 0);
    cam.setPosition(pivot + back * AdjustLineOfSight(pivot, back));
}

float ChaseCamera::AdjustLineOfSight(vec3 pivot, vec3 direction) const {
    RaycastHit hit;
    if (Physics::raycast(pivot, direction, distance, lineOfSightMask.value, &hit))
        return hit.distance;
    return distance;
}

void ChaseCamera::CameraSwitch() {
    ++Switch;
    // Two viewpoints give 0, 1, 2, 0; an empty list stays at 0.
    if (Switch > cameraSwitchView.count()) Switch = 0;
}

// lateUpdate dereferences the chosen viewpoint, so unset entries are reported, numbered from 0.
void ChaseCamera::check(const ChaseCamera& self, SceneCheckReport& report) {
    for (int i = 0; i < self.cameraSwitchView.count(); ++i)
        if (!self.cameraSwitchView[static_cast<std::size_t>(i)])
            report.problem("cameraSwitchView", "viewpoint " + std::to_string(i) + " not set");
}

RESCUE_REGISTER(FollowCamera);
RESCUE_REGISTER(FollowTransformationcamera);

}  // namespace rescue
