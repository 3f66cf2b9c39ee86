/*
 * Walks an object by its transform from two input axes and reports the gait to the animator.
 * GetInput stores the axes and Walk reads them, so their order in the fixed step keeps the motion
 * on current input.
 */
#include "robot/player_movement.h"

#include <cmath>

#include "platform/input.h"
#include "platform/time.h"

namespace rescue {

void playermovement::start() {
    rb = gameObject().getComponent<RigidBody>();
    forwardInput = 0;
    anim = sibling<Animator>("needs an Animator for Walk and Run");
}

void playermovement::fixedUpdate() {
    GetInput();
    Walk();
}

void playermovement::GetInput() {
    forwardInput = Input::axis("Vertical");
    lrInput = Input::axis("Horizontal");
}

void playermovement::Walk() {
    const float f = forwardInput, l = lrInput;
    // With inputdelay at 0.1, a forward value of 0.05 ends the step here: no motion, and Walk and
    // Run keep their last animator values.
    if (std::abs(f) <= inputdelay) return;
    auto rightShift = [this] {
        if (Input::key("RightShift")) anim->setInteger("Run", -2);
        if (Input::keyUp("RightShift")) anim->setInteger("Run", -1);
    };
    if (f > inputdelay) anim->setInteger("Walk", 1);
    if (f < 0) {
        anim->setInteger("Walk", -1);
        rightShift();
    }
    const float dt = Time::deltaTime();
    // The axes are not normalised: at moveSpeed 1, full forward and full sideways together give
    // about 1.41 units per second.
    transform().translate(vec3(moveSpeed * l * dt, 0, moveSpeed * f * dt), Space::Self);
    if (Input::key("LeftShift")) anim->setInteger("Run", 2);
    if (Input::keyUp("LeftShift")) anim->setInteger("Run", 1);
    // Runs after the left Shift test, so with both keys held Run ends at -2.
    rightShift();
}

void playermovement::reflect(TypeBuilder<playermovement>& t) {
    using P = playermovement;
    t.field("inputdelay", &P::inputdelay)
        .field("forwardvelocity", &P::forwardvelocity)
        .field("turnvelocity", &P::turnvelocity)
        .field("lrvelocity", &P::lrvelocity)
        .field("moveSpeed", &P::moveSpeed)
        .field("anim", &P::anim)
        .field("forwardInput", &P::forwardInput)
        .field("turnInput", &P::turnInput)
        .field("lrInput", &P::lrInput)
        .field("targetrotation", &P::targetrotation)
        .field("rb", &P::rb)
        .field("walkclip", &P::walkclip);
    t.method("GetInput", &P::GetInput).method("Walk", &P::Walk);
}

RESCUE_REGISTER(playermovement);

}  // namespace rescue
