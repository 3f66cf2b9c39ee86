/*
 * Moves the helicopter in two ways: the stick changes its transform directly in each physics step,
 * while the climb and descend buttons act on the rigid body. push() and release() carry the shared
 * button steps, and the public commands just supply the signs.
 */
#include "rescue/helicopter_move.h"

#include "firebrigade/vehicle_zone.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

namespace rescue {

void HelicopterMove::start() {
    rb = sibling<RigidBody>("needs a RigidBody to fly");
    rb->useGravity = false;
}

void HelicopterMove::fixedUpdate() {
    const float h = Input::axis("HeliHorizontal");
    const float v = Input::axis("HeliVertical");
    transform().translate(kForward * (v * Time::fixedDeltaTime() * speed), Space::Self);
    // The turn is per physics step and not scaled by its length: half stick yaws by 1 degree and
    // rolls by 0.005 each step. A different step rate changes the turning speed, but not the
    // forward speed.
    transform().rotate(vec3(0, 2 * h, h * speedy), Space::Self);
}

void HelicopterMove::push(float force, float pitch) {
    upforce = force;
    // The force acts at the next physics step, once the vertical position is free.
    rb->addRelativeForce(vec3(0, upforce, 0), ForceMode::Force);
    transform().rotate(kRight, pitch, Space::Self);
    releaseHoverHeight(*rb);
}

void HelicopterMove::release(float pitch) {
    transform().rotate(kRight, pitch, Space::Self);
    setHoverSet(*rb);
}

// Pitch is added to the current rotation, so a press needs its matching release: -5 here and +5 in
// OnButtonUp() cancel out, as do +5 in FlyUpDown() and -5 in OnButtonDown(). Two presses with one
// release leave a tilt of 5 degrees.
void HelicopterMove::UpMove() { push(1000, -5); }

void HelicopterMove::FlyUpDown() {
    push(-1000, 5);
    Log::info("uppppp");
}

void HelicopterMove::OnButtonUp() { release(5); }
void HelicopterMove::OnButtonDown() { release(-5); }

void HelicopterMove::reflect(TypeBuilder<HelicopterMove>& t) {
    t.field("speed", &HelicopterMove::speed)
        .field("rb", &HelicopterMove::rb)
        .field("upforce", &HelicopterMove::upforce)
        .field("speedy", &HelicopterMove::speedy);
    t.method("UpMove", &HelicopterMove::UpMove)
        .method("FlyUpDown", &HelicopterMove::FlyUpDown)
        .method("OnButtonUp", &HelicopterMove::OnButtonUp)
        .method("OnButtonDown", &HelicopterMove::OnButtonDown);
}

RESCUE_REGISTER(HelicopterMove);

}  // namespace rescue
