/*
 * Drives a car by setting its rigid body's velocity, and moves a chase camera behind it. A fixed
 * step splits the ground velocity into speed along the heading and sideways slip, changes both,
 * and writes them back with a matching yaw rate. The camera moves in lateUpdate, after the frame's
 * physics steps and updates, so it follows the place the car has reached.
 */
#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/vehicles.h"

namespace rescue {

void CarController::reflect(TypeBuilder<CarController>& t) {
    t.field("engineRunning", &CarController::engineRunning)
        .field("controlEnabled", &CarController::controlEnabled)
        .field("followCamera", &CarController::followCamera)
        .field("chaseCamera", &CarController::chaseCamera)
        .field("throttleAxis", &CarController::throttleAxis)
        .field("steeringAxis", &CarController::steeringAxis)
        .field("maxSpeed", &CarController::maxSpeed)
        .field("maxReverseSpeed", &CarController::maxReverseSpeed)
        .field("acceleration", &CarController::acceleration)
        .field("brakeDeceleration", &CarController::brakeDeceleration)
        .field("rollingDeceleration", &CarController::rollingDeceleration)
        .field("steeringAngle", &CarController::steeringAngle)
        .field("wheelBase", &CarController::wheelBase)
        .field("grip", &CarController::grip)
        .field("cameraDistance", &CarController::cameraDistance)
        .field("cameraHeight", &CarController::cameraHeight)
        .field("cameraDamping", &CarController::cameraDamping);
}

RESCUE_REGISTER(CarController);

namespace {

// The car's heading on the ground plane; world Z when it points straight up or down.
vec3 flatForward(const Transform& t) {
    vec3 f = t.forward();
    f.y = 0;
    const float len = glm::length(f);
    // A nearly vertical heading leaves almost nothing on the ground plane, and dividing by that
    // length would give a wild or undefined direction.
    return len > 1e-4f ? f / len : kForward;
}

}  // namespace

// Negative while the car rolls backwards. Rising or falling does not count, since the heading is
// flat.
float CarController::forwardSpeed() const {
    const RigidBody* body = gameObject().getComponent<RigidBody>();
    return body ? glm::dot(body->velocity(), flatForward(transform())) : 0.0f;
}

void CarController::fixedUpdate() {
    RigidBody* body = sibling<RigidBody>("needs a RigidBody to drive");
    if (!body) return;
    if (body->isKinematic) return;
    const float dt = Time::deltaTime();
    // While driving() is false both axes count as 0, so the car is not stopped at once but rolls
    // out with straight wheels.
    const float throttle = driving() ? std::clamp(Input::axis(throttleAxis), -1.0f, 1.0f) : 0.0f;
    const float steer = driving() ? std::clamp(Input::axis(steeringAxis), -1.0f, 1.0f) : 0.0f;

    const vec3 v = body->velocity();
    const vec3 forward = flatForward(transform());
    const vec3 flat{v.x, 0, v.z};
    // Signed: negative means rolling backwards. Throttle scales both the target speed and the rate
    // of change: at 0.5 with a maxSpeed of 20 the target is 10, so a car doing 15 slows towards
    // it.
    float speed = glm::dot(flat, forward);
    vec3 sideways = flat - forward * speed;

    // Pushing against the way the car rolls brakes it; otherwise it accelerates towards the top
    // speed of that direction. No throttle: it rolls out.
    if (throttle > 0 && speed < -0.1f)
        speed = moveTowards(speed, 0, brakeDeceleration * throttle * dt);
    else if (throttle < 0 && speed > 0.1f)
        speed = moveTowards(speed, 0, brakeDeceleration * -throttle * dt);
    else if (throttle > 0)
        speed = moveTowards(speed, maxSpeed * throttle, acceleration * throttle * dt);
    else if (throttle < 0)
        speed = moveTowards(speed, -maxReverseSpeed * -throttle, acceleration * -throttle * dt);
    else
        speed = moveTowards(speed, 0, rollingDeceleration * dt);
    // Takes away a share of the slip: grip 5 at a step of 0.02 leaves 0.9 of it. The floor of 0
    // keeps a large grip from flipping the slip to the other side.
    sideways *= std::max(0.0f, 1 - grip * dt);
    const vec3 drive = forward * speed + sideways;
    // The vertical speed is passed through unchanged, so gravity and jumps stay with the physics.
    body->setVelocity({drive.x, v.y, drive.z});

    // Bicycle model: the yaw rate follows the speed and the front wheels' angle.
    const float lock = glm::radians(std::clamp(steeringAngle, 0.0f, 89.0f)) * steer;
    // A speed of 10, a wheelBase of 2.5 and wheels at 30 degrees give 4 * 0.577, about 2.3 radians
    // a second. A standing car does not turn, and reversing flips the sign. The limit of 89
    // degrees above keeps the tangent finite.
    const float yawRate = wheelBase > 0 ? speed / wheelBase * std::tan(lock) : 0.0f;
    const vec3 w = body->angularVelocity();
    body->setAngularVelocity({w.x, yawRate, w.z});
}

void CarController::lateUpdate() {
    Transform* cam = followCamera.tryGet();
    if (!chaseCamera || !cam || cam == &transform()) return;
    const vec3 car = transform().position();
    const vec3 wanted = car - flatForward(transform()) * cameraDistance + kUp * cameraHeight;
    const float dt = Time::deltaTime();
    // The exponential makes the motion independent of frame rate: two half steps close the same
    // share of the gap as one whole step. Damping 5 at 0.02 closes about 0.095 of it; zero or less
    // snaps to the place.
    const float follow = cameraDamping > 0 ? 1 - std::exp(-cameraDamping * dt) : 1.0f;
    cam->setPosition(cam->position() + (wanted - cam->position()) * follow);
    cam->lookAt(car + kUp);
}

}  // namespace rescue
