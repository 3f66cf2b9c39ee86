#pragma once
// A camera that trembles around its starting position in the world X-Y plane: a large slow
// layer of noise and a small fast one.
#include "platform/behaviour.h"

namespace rescue {

// A smooth noise source: a random point of the Perlin plane moving at `speed` per second.
struct Noise {
    vec2 seed{0};
    float speed = 0;

    Noise() = default;
    // Seeds from two uniform draws in [0, 1].
    explicit Noise(float speed);
    // Moves the seed by speed × frame time; the noise there, in [-1, 1].
    float Update();

    static void reflect(Fields<Noise>& f);
};

class CameraShake : public Behaviour {
  public:
    Ref<Transform> myTransform;
    vec3 initPos{0};
    float bigRadius = 3;
    float bigSpeed = 0.5f;
    float smallRadius = 0.5f;
    float smallSpeed = 2;
    Noise noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;

    // Fixes the centre and seeds the four sources.
    void start() override;
    void update() override;

    static void reflect(TypeBuilder<CameraShake>& t);
};

}  // namespace rescue
