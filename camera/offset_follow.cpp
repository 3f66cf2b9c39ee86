/*
 * Moves an object after its target by closing part of the gap each physics step, keeping the
 * offset captured in start.
 */
#include "camera/offset_follow.h"

#include "platform/time.h"

namespace rescue {

void OffsetFollower::start() { offset = transform().position() - followed->position(); }

void OffsetFollower::fixedUpdate() {
    Transform& cam = transform();
    // With smoothing 5 and a delta of 0.02 s, a tenth of the remaining way is covered.
    cam.setPosition(
        lerpClamped(cam.position(), followed->position() + offset, smoothing * Time::deltaTime()));
}

RESCUE_REGISTER(Camerafollow);
RESCUE_REGISTER(cameramovement);

}  // namespace rescue
