#pragma once
// Vectors, rotations and the game's euler convention (left-handed, Y up, Z forward, degrees).
#define GLM_FORCE_XYZW_ONLY
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rescue {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// RGBA in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// A set of layers for ray casts and overlaps: bit k stands for layer k. Scene files write it as an
// integer bit mask (256 is layer 8; -1, all 32 bits, is every layer).
struct LayerMask {
    unsigned value = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

enum class Space { Self, World };

inline constexpr vec3 kRight{1, 0, 0};
inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kForward{0, 0, 1};

// Euler (x, y, z) in degrees: about Z by z, then about X by x, then about Y by y (extrinsic).
quat eulerToQuat(vec3 degrees);
// The inverse of eulerToQuat, each angle in [0, 360).
vec3 quatToEuler(quat q);
// Rotation by `degrees` about `axis` (need not be unit length).
quat angleAxis(float degrees, vec3 axis);
// Rotation that turns +Z to `forward` and +Y as close to `up` as it can.
quat lookRotation(vec3 forward, vec3 up = kUp);
// Wraps an angle into [0, 360); never -0.
float wrapDegrees(float degrees);
// The shortest signed turn from `current` to `target`, in (-180, 180].
float deltaAngle(float current, float target);
// Unsigned angle between two directions, 0 to 180 degrees (0 when either is zero).
float angleBetween(vec3 a, vec3 b);

float moveTowards(float current, float target, float maxDelta);
vec3 moveTowards(vec3 current, vec3 target, float maxDistance);
float lerpClamped(float a, float b, float t);
vec3 lerpClamped(vec3 a, vec3 b, float t);
quat slerpClamped(quat a, quat b, float t);
// Normalised linear interpolation along the shorter way, t clamped to [0, 1].
quat nlerpClamped(quat a, quat b, float t);

// Critically damped smoothing towards `target`: `velocity` is the state carried between calls,
// `smoothTime` the time constant (omega = 2 / smoothTime). Each call advances the exact solution
// x(t) = (c + (v + omega c) t) e^(-omega t), c = current - target, by `dt`: no speed limit, and
// n steps of dt land where one step of n dt does.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// The same for angles in degrees, taking the shorter way around the circle. The result is not
// wrapped.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);
// Angle between two rotations in degrees.
float angleBetween(quat a, quat b);
quat rotateTowards(quat from, quat to, float maxDegrees);

}  // namespace rescue
