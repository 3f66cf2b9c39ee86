#pragma once
// Game time, the seeded random source and Perlin noise.

namespace rescue {

namespace Time {
// Scaled seconds since the run started, as of this frame.
float time();
// Scaled seconds this frame stands for (0 at time scale 0); the fixed step inside fixedUpdate.
float deltaTime();
float unscaledTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void setTimeScale(float scale);
long long frameCount();
}  // namespace Time

namespace Random {
// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int range(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float range(float minInclusive, float maxInclusive);
// Uniform float in [0, 1].
float value();
}  // namespace Random

// 2-D Perlin noise in [0, 1].
float perlinNoise(float x, float y);

}  // namespace rescue
