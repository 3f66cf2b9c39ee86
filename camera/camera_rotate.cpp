/*
 * Turns pointer input into yaw and pitch angles, eases the camera's rotation towards them and then
 * places the camera at a smoothed distance from the target. Init sets the angles, distances and
 * rotations that lateUpdate carries from frame to frame, so it has to run first. Position comes
 * last in each frame because it is derived from the rotation and distance just smoothed.
 */
#include "camera/camera_rotate.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/scene.h"

namespace rescue {

namespace {
constexpr float kStep = 0.02f;
}

void CameraRotate::onEnable() { Init(); }

void CameraRotate::start() { Init(); }

// A target made here stays in targetObject, so a later call finds it and makes no second one. Each
// call puts the distances back to averageDistance, but the camera itself does not move until
// lateUpdate.
void CameraRotate::Init() {
    Transform& cam = transform();
    if (!targetObject) {
        GameObject& go = createObject("Cam Target");
        go.transform().setPosition(cam.position() + cam.forward() * averageDistance);
        targetObject = &go.transform();
    }
    currentDistance = desiredDistance = averageDistance;
    position = cam.position();
    rotation = currentRotation = desiredRotation = cam.rotation();
    xDeg = angleBetween(kRight, cam.right());
    yDeg = angleBetween(kUp, cam.up());
    position = targetObject->position() - (rotation * kForward * currentDistance + targetOffset);
}

// With limits of -80 and 80, -370 becomes -10 and is kept, while 300 is within one turn and is
// clamped to 80.
float CameraRotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void CameraRotate::lateUpdate() {
    Transform& cam = transform();
    const float yMin = static_cast<float>(yMinLimit), yMax = static_cast<float>(yMaxLimit);
    // Blends from the camera's actual rotation, so a turn made by other code is taken in. Roll is
    // eased to 0.
    auto turnTowardsDegrees = [&](float factor) {
        desiredRotation = eulerToQuat(vec3(yDeg, xDeg, 0));
        currentRotation = cam.rotation();
        rotation = nlerpClamped(currentRotation, desiredRotation, factor);
        cam.setRotation(rotation);
    };
    // Tested first, so this zoom leaves the angles and the idle timer as they were. With zoomSpeed
    // 40, one unit of Mouse Y changes the distance by a tenth.
    if (Input::mouseButton(2) && Input::key("LeftAlt") && Input::key("LeftControl")) {
        desiredDistance += std::abs(desiredDistance) * (Input::axis("Mouse Y") * -kStep *
                                                        static_cast<float>(zoomSpeed) * 0.125f);
    } else if (Input::mouseButton(0)) {
        xDeg += Input::axis("Mouse X") * xSpeed * kStep;
        yDeg -= Input::axis("Mouse Y") * ySpeed * kStep;
        yDeg = ClampAngle(yDeg, yMin, yMax);
        turnTowardsDegrees(zoomDampening * kStep);
        idleTimer = 0;
        idleSmooth = 0;
    } else {
        idleTimer += kStep;
        // At 0.02 a frame, a rotateOnOff of 1 is passed after about 50 frames; 0 or less turns the
        // circling off. idleSmooth builds up slowly to 1, where an xSpeed of 200 gives 0.2 degrees
        // a frame.
        if (idleTimer > rotateOnOff && rotateOnOff > 0) {
            idleSmooth = std::clamp(idleSmooth + (idleSmooth + kStep) * 0.005f, 0.0f, 1.0f);
            xDeg += idleSmooth * xSpeed * 0.001f;
        }
        yDeg = ClampAngle(yDeg, yMin, yMax);
        turnTowardsDegrees(2 * zoomDampening * kStep);
    }
    desiredDistance -= Input::axis("Mouse ScrollWheel") * kStep * static_cast<float>(zoomSpeed) *
                       std::abs(desiredDistance);
    // Limits both kinds of zoom before the smoothing. minDistance must not exceed maxDistance,
    // which std::clamp requires.
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    currentDistance = lerpClamped(currentDistance, desiredDistance, zoomDampening * kStep);
    // targetOffset is subtracted in world axes, so a positive y lowers the camera.
    position = targetObject->position() - (rotation * kForward * currentDistance + targetOffset);
    cam.setPosition(position);
}

void CameraRotate::reflect(TypeBuilder<CameraRotate>& t) {
    using C = CameraRotate;
    t.field("targetObject", &C::targetObject)
        .field("targetOffset", &C::targetOffset)
        .field("averageDistance", &C::averageDistance)
        .field("maxDistance", &C::maxDistance)
        .field("minDistance", &C::minDistance)
        .field("xSpeed", &C::xSpeed)
        .field("ySpeed", &C::ySpeed)
        .field("yMinLimit", &C::yMinLimit)
        .field("yMaxLimit", &C::yMaxLimit)
        .field("zoomSpeed", &C::zoomSpeed)
        .field("panSpeed", &C::panSpeed)
        .field("zoomDampening", &C::zoomDampening)
        .field("rotateOnOff", &C::rotateOnOff)
        .field("xDeg", &C::xDeg)
        .field("yDeg", &C::yDeg)
        .field("currentDistance", &C::currentDistance)
        .field("desiredDistance", &C::desiredDistance)
        .field("currentRotation", &C::currentRotation)
        .field("desiredRotation", &C::desiredRotation)
        .field("rotation", &C::rotation)
        .field("position", &C::position)
        .field("idleTimer", &C::idleTimer)
        .field("idleSmooth", &C::idleSmooth);
    t.method("Init", &C::Init);
}

RESCUE_REGISTER(CameraRotate);

}  // namespace rescue
