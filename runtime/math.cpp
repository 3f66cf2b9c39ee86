/*
 * Converts between Euler angles in degrees and quaternions, and moves floats, vectors and
 * rotations step by step towards a target. The functions keep no state; smoothDamp hands its
 * velocity back to the caller, who passes it in again on the next step. eulerToQuat and
 * quatToEuler must share one axis order, or a read-back angle would describe another rotation.
 */
#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace rescue {

// Applied to a vector, z turns first, then x, then y.
quat eulerToQuat(vec3 d) {
    const vec3 r = glm::radians(d);
    const quat qx = glm::angleAxis(r.x, kRight);
    const quat qy = glm::angleAxis(r.y, kUp);
    const quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

float wrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative remainder plus 360 rounds to 360 itself, which this brings back to 0.
    if (w >= 360.0f) w -= 360.0f;
    // fmod keeps the sign of a zero: read-back shows 0, never -0.
    return w == 0.0f ? 0.0f : w;
}

// The result lies in (-180, 180]: from 350 to 10 the difference -340 wraps to 20, and from 10 to
// 350 it is 340 - 360 = -20.
float deltaAngle(float current, float target) {
    float d = wrapDegrees(target - current);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float angleBetween(vec3 a, vec3 b) {
    const float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)));
}

// Closed-form step of a critically damped spring, so a long dt does not make it overshoot through
// instability. A dt of zero or less leaves velocity untouched.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(1e-4f, smoothTime);
    if (dt <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float change = current - target;
    const float decay = std::exp(-omega * dt);
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

// The result is not wrapped: from 350 towards 10 it heads for 370.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, dt);
}

vec3 quatToEuler(quat q) {
    // R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = cos x sin y, R[2][2] = cos x cos y,
    // R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 degrees cos x vanishes, and both atan2 calls would work on rounding noise.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    vec3 e = glm::degrees(vec3(x, y, z));
    return {wrapDegrees(e.x), wrapDegrees(e.y), wrapDegrees(e.z)};
}

quat angleAxis(float degrees, vec3 axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

quat lookRotation(vec3 forward, vec3 up) {
    if (glm::length(forward) < 1e-12f) return quat(1, 0, 0, 0);
    const vec3 z = glm::normalize(forward);
    vec3 x = glm::cross(up, z);
    // With up parallel to forward the cross product vanishes, so another axis stands in.
    if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.99f ? kUp : kRight, z);
    x = glm::normalize(x);
    const vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

vec3 moveTowards(vec3 current, vec3 target, float maxDistance) {
    const vec3 d = target - current;
    const float len = glm::length(d);
    // The zero test also keeps a negative maxDistance from dividing by zero.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float lerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
vec3 lerpClamped(vec3 a, vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
quat slerpClamped(quat a, quat b, float t) { return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

quat nlerpClamped(quat a, quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping one blends along the shorter arc.
    if (glm::dot(a, b) < 0) b = -b;
    const quat q = a * (1 - t) + b * t;
    const float len = glm::length(q);
    return len < 1e-12f ? b : q / len;
}

float angleBetween(quat a, quat b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

quat rotateTowards(quat from, quat to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    if (angle <= maxDegrees || angle == 0.0f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace rescue
