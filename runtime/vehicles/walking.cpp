/*
 * Walks a character from axis input. WalkingInput turns the axes into a direction relative to the
 * camera and hands it to WalkingController, which keeps it until the next move(). The controller
 * then either sets the body's velocity in fixedUpdate or moves the transform in update; drivenBody
 * decides which, so the two paths do not both apply. As fixed steps come before updates in a
 * frame, a body follows the direction read in the frame before.
 */
#include <algorithm>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/vehicles.h"

namespace rescue {

void WalkingController::reflect(TypeBuilder<WalkingController>& t) {
    t.field("moveSpeed", &WalkingController::moveSpeed)
        .field("turnSpeed", &WalkingController::turnSpeed);
}

void WalkingInput::reflect(TypeBuilder<WalkingInput>& t) {
    t.field("horizontalAxis", &WalkingInput::horizontalAxis)
        .field("verticalAxis", &WalkingInput::verticalAxis);
}

RESCUE_REGISTER(WalkingController);
RESCUE_REGISTER(WalkingInput);

namespace {

// A disabled or kinematic body counts as no body, which sends the walk to update().
RigidBody* drivenBody(const GameObject& o) {
    RigidBody* body = o.getComponent<RigidBody>();
    return body && body->isActiveAndEnabled() && !body->isKinematic ? body : nullptr;
}

}  // namespace

void WalkingController::move(vec3 direction) {
    direction.y = 0;
    const float len = glm::length(direction);
    // Longer input is cut to length 1 and shorter input is kept, so a half pushed stick walks
    // slowly: (3, 0, 4) becomes (0.6, 0, 0.8).
    direction_ = len > 1 ? direction / len : direction;
}

void WalkingController::turn(float dt) {
    // Without a direction there is nothing to face, so the last heading stays.
    if (glm::length(direction_) < 1e-4f) return;
    transform().setRotation(
        rotateTowards(transform().rotation(), lookRotation(direction_), turnSpeed * dt));
}

// With a body the walk is a velocity, set before each simulation step.
void WalkingController::fixedUpdate() {
    RigidBody* body = drivenBody(gameObject());
    if (!body) return;
    const vec3 v = body->velocity();
    const vec3 walk = direction_ * moveSpeed;
    // Keeps the vertical speed, so walking does not cancel a fall.
    body->setVelocity({walk.x, v.y, walk.z});
    turn(Time::deltaTime());
}

void WalkingController::update() {
    if (drivenBody(gameObject())) return;
    const float dt = Time::deltaTime();
    transform().translate(direction_ * moveSpeed * dt, Space::World);
    turn(dt);
}

void WalkingController::onDisable() {
    // Without this the old direction would still be there when the component is enabled again.
    direction_ = vec3(0);
    if (RigidBody* body = drivenBody(gameObject())) body->setVelocity({0, body->velocity().y, 0});
}

vec3 WalkingInput::desiredMove() const {
    const float h = Input::axis(horizontalAxis);
    const float v = Input::axis(verticalAxis);
    // A centred stick moves nowhere, whatever the camera: no camera search then.
    if (h == 0 && v == 0) return vec3(0);
    vec3 forward = kForward;
    if (const Camera* cam = activeCamera()) {
        // Looking straight down, the camera's up is where "forward" on the screen goes.
        vec3 f = cam->transform().forward();
        f.y = 0;
        if (glm::length(f) < 1e-3f) f = vec3(cam->transform().up().x, 0, cam->transform().up().z);
        // If both vectors were too short to normalize, kForward stays in use.
        if (glm::length(f) > 1e-3f) forward = glm::normalize(f);
    }
    // A quarter turn on the ground: forward (0, 0, 1) gives right (1, 0, 0).
    const vec3 right{forward.z, 0, -forward.x};
    vec3 move = forward * v + right * h;
    // Both axes at 1 would give a length of about 1.41; cutting it keeps diagonal walking no
    // faster than straight.
    if (const float len = glm::length(move); len > 1) move /= len;
    return move;
}

void WalkingInput::update() {
    auto* walker = sibling<WalkingController>("needs a WalkingController to feed");
    if (!walker) return;
    walker->move(desiredMove());
}

void WalkingInput::onDisable() {
    // The walker keeps its last direction until told otherwise, so it would walk on without this
    // zero.
    if (auto* walker = gameObject().getComponent<WalkingController>()) walker->move(vec3(0));
}

}  // namespace rescue
