// Angle helpers, interpolation and the critically damped smoothing.
#include "platform/math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/log.h"
#include "test_support.h"

namespace rescue {
namespace {

// x(t) = (c + (v0 + w c) t) e^(-w t) about the target, w = 2 / smoothTime.
struct ClosedForm {
    float c, v0, w;
    float x(float t) const { return (c + (v0 + w * c) * t) * std::exp(-w * t); }
    float v(float t) const { return (v0 - w * (v0 + w * c) * t) * std::exp(-w * t); }
};

TEST(SmoothDamp, FollowsTheCriticallyDampedClosedForm) {
    struct Case {
        float current, target, velocity, smoothTime, dt;
        int steps;
    };
    const Case cases[] = {
        {10, 0, 0, 0.3f, 1 / 60.0f, 120},  // from rest
        {0, 5, 20, 0.5f, 0.02f, 100},      // moving away first
        {-3, 2, -40, 0.1f, 0.01f, 30},     // fast the wrong way: overshoots once, no limit
        {7, 7, 0, 0.3f, 0.02f, 10},        // at rest on the target
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.current);
        const ClosedForm f{k.current - k.target, k.velocity, 2 / k.smoothTime};
        float x = k.current, v = k.velocity;
        for (int i = 1; i <= k.steps; ++i) {
            x = smoothDamp(x, k.target, v, k.smoothTime, k.dt);
            const float t = i * k.dt;
            ASSERT_NEAR(x - k.target, f.x(t), 1e-4f + 1e-4f * std::abs(f.x(t))) << "step " << i;
            ASSERT_NEAR(v, f.v(t), 1e-3f + 1e-4f * std::abs(f.v(t))) << "step " << i;
        }
        // One long step lands where the short ones did.
        float v1 = k.velocity;
        const float once = smoothDamp(k.current, k.target, v1, k.smoothTime, k.steps * k.dt);
        EXPECT_NEAR(once, x, 1e-3f);
        EXPECT_NEAR(v1, v, 1e-2f);
    }
    // No time, no change.
    float v = 3;
    EXPECT_EQ(smoothDamp(1, 9, v, 0.3f, 0), 1);
    EXPECT_EQ(v, 3);
}

TEST(SmoothDamp, AnglesTakeTheShorterWayRound) {
    struct Case {
        float current, target, delta;
    };
    const Case deltas[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {90, -90, 180},
                           {720, 30, 30}, {-45, 45, 90},  {0, 0, 0},     {179, -179, 2}};
    for (const Case& c : deltas)
        EXPECT_NEAR(deltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " " << c.target;

    // From 350 towards 10 the smoothing rises through 360 and settles at 370 (unwrapped).
    float v = 0, a = 350;
    const ClosedForm f{-20, 0, 2 / 0.3f};
    for (int i = 1; i <= 60; ++i) {
        a = smoothDampAngle(a, 10, v, 0.3f, 0.02f);
        ASSERT_NEAR(a - 370, f.x(i * 0.02f), 1e-3f) << i;
    }
    EXPECT_GT(a, 369.0f);
}

TEST(Rotations, NoNegativeZeroInEulerReadBackAndShortestInterpolation) {
    // An upright object pitched and levelled again reads X as 0, not -0.
    quat q = eulerToQuat(vec3(0, 90, 0));
    q = q * angleAxis(-10, kRight);
    q = q * angleAxis(10, kRight);
    EXPECT_EQ(toText(quatToEuler(q).x), "0");
    EXPECT_EQ(toText(quatToEuler(quat(1, 0, 0, 0)).x), "0");
    EXPECT_FALSE(std::signbit(wrapDegrees(-0.0f)));
    EXPECT_FALSE(std::signbit(wrapDegrees(-720.0f)));

    const quat a = eulerToQuat(vec3(0, 10, 0));
    const quat b = -eulerToQuat(vec3(0, 50, 0));  // the same turn, other sign
    const quat half = nlerpClamped(a, b, 0.5f);
    EXPECT_NEAR(angleBetween(half, eulerToQuat(vec3(0, 30, 0))), 0, 1e-2f);
    EXPECT_NEAR(glm::length(half), 1, 1e-6f);
    EXPECT_NEAR(angleBetween(nlerpClamped(a, b, 7), b), 0, 1e-3f) << "t clamped";

    EXPECT_NEAR(angleBetween(kRight, vec3(0, 0, -3)), 90, 1e-4f);
    EXPECT_NEAR(angleBetween(kRight, vec3(-1, 0, 0)), 180, 1e-4f);
    EXPECT_EQ(angleBetween(vec3(0), kUp), 0);
}

}  // namespace
}  // namespace rescue
