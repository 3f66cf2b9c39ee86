/*
 * Spins model parts by fixed local rotations, scaled by frame time in the update versions and
 * unscaled in the physics-step one.
 */
#include "rescue/rotors.h"

#include "platform/time.h"

namespace rescue {

void Rotat::update() { transform().rotate(kUp, 600 * Time::deltaTime(), Space::Self); }

void TailRotator::update() { transform().rotate(kRight, 200 * Time::deltaTime(), Space::Self); }

void RotatorOne::fixedUpdate() { transform().rotate(kUp, 10, Space::Self); }

RESCUE_REGISTER(Rotat);
RESCUE_REGISTER(TailRotator);
RESCUE_REGISTER(RotatorOne);

}  // namespace rescue
