/*
 * Sums a large and a small layer of Perlin noise for x and y, and writes the result as the
 * camera's position on each update. start has to run first, since it sets the transform, the
 * centre and the noise speeds.
 */
#include "camera/camera_shake.h"

#include "platform/time.h"

namespace rescue {

Noise::Noise(float speed) : speed(speed) {
    seed.x = Random::value();
    seed.y = Random::value();
}

float Noise::Update() {
    seed += vec2(speed * Time::deltaTime());
    // Stretches a sample from 0 to 1 over -1 to 1: 0.75 gives 0.5.
    return 2 * perlinNoise(seed.x, seed.y) - 1;
}

void Noise::reflect(Fields<Noise>& f) {
    f.field("seed", &Noise::seed).field("speed", &Noise::speed);
}

void CameraShake::start() {
    myTransform = &transform();
    initPos = myTransform->position();
    // The speeds are copied here, so later changes to them do not reach the sources; the radii are
    // read on each update.
    noiseBigX = Noise(bigSpeed);
    noiseBigY = Noise(bigSpeed);
    noiseSmallX = Noise(smallSpeed);
    noiseSmallY = Noise(smallSpeed);
}

void CameraShake::update() {
    const float bx = noiseBigX.Update();
    const float sx = noiseSmallX.Update();
    const float by = noiseBigY.Update();
    const float sy = noiseSmallY.Update();
    // Measured from initPos, so offsets never accumulate.
    myTransform->setPosition(
        initPos + vec3(bx * bigRadius + sx * smallRadius, by * bigRadius + sy * smallRadius, 0));
}

void CameraShake::reflect(TypeBuilder<CameraShake>& t) {
    using C = CameraShake;
    t.field("myTransform", &C::myTransform)
        .field("initPos", &C::initPos)
        .field("bigRadius", &C::bigRadius)
        .field("bigSpeed", &C::bigSpeed)
        .field("smallRadius", &C::smallRadius)
        .field("smallSpeed", &C::smallSpeed)
        .field("noiseBigX", &C::noiseBigX)
        .field("noiseBigY", &C::noiseBigY)
        .field("noiseSmallX", &C::noiseSmallX)
        .field("noiseSmallY", &C::noiseSmallY);
}

RESCUE_REGISTER(CameraShake);

}  // namespace rescue
