// The orbit camera and the shake.
#include "camera/camera_rotate.h"

#include <gtest/gtest.h>

#include "../runtime/test_support.h"
#include "camera/camera_shake.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "runtime/world.h"

namespace rescue {
namespace {

using test_support::expectNear;

// Drives the orbit camera and the shake component through a simulated world and checks the pose
// and state they leave behind. A test builds a camera object, sets input on the world and steps it
// frame by frame. Input stays held until the test changes it, so later steps of a test build on
// earlier ones. The expected numbers rest on a frame step of 0.02 s.
class OrbitTest : public ::testing::Test {
  protected:
    OrbitTest() : world(test_support::fixedFrames()) {}
    // The pose is set before the component is added, because the component reads its starting
    // angles as it is added: tests check xDeg without running a frame. A later call repoints
    // `camera` at the newest object.
    CameraRotate& orbit(vec3 position, vec3 euler) {
        GameObject& cam = createObject("Camera");
        cam.transform().setPosition(position);
        cam.transform().setEulerAngles(euler);
        camera = &cam.transform();
        return cam.addComponent<CameraRotate>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame();
    }
    World world;
    Transform* camera = nullptr;
};

TEST(CameraRotateClamp, ClampAngleFoldsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // One turn of 360 is added or taken off, then the limits apply: -400 becomes -40, and 100 is
    // cut to 80. The wide limits in the last two cases show that the fold happens once, since -800
    // stops at -440 and not at -80.
    const Case cases[] = {{-400, -80, 80, -40}, {370, -80, 80, 10}, {100, -80, 80, 80},
                          {-100, -80, 80, -80}, {45, -80, 80, 45},  {-800, -900, 900, -440},
                          {800, -900, 900, 440}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(OrbitTest, MissingTargetIsCreatedInFrontAndTheDistanceHolds) {
    CameraRotate& o = orbit(vec3(1, 2, 3), vec3(0, 90, 0));
    GameObject* target = findByName("Cam Target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(o.targetObject.tryGet(), &target->transform());
    // A yaw of 90 faces +X, so the target lands 5 units along X from the camera: 1 + 5 = 6.
    expectNear(target->transform().position(), vec3(6, 2, 3), 1e-4f);
    world.frame();
    int made = 0;
    world.visitObjects(true,
                       [&](GameObject& g) { return (made += g.name() == "Cam Target", false); });
    EXPECT_EQ(made, 1) << "created once, though Init runs at enabling and at start";
    world.input().setAxis("Mouse X", 1);
    world.input().setKey("Mouse0", true);
    for (int i = 0; i < 60; ++i) {
        world.frame();
        ASSERT_NEAR(glm::distance(camera->position(), target->transform().position()), 5, 1e-3f);
    }
}

// The start yaw is taken as an unsigned angle from zero, at most 180, so -60 is stored as 60 and
// 200 as 360 - 200 = 160. The camera itself still stands at -60, and the idle smoothing therefore
// pulls it towards +60.
TEST_F(OrbitTest, StartYawIsUnsignedSoTheFirstStepsTurnTheOtherWay) {
    struct Case {
        float yaw, xDeg;
    };
    for (const Case c : {Case{-60, 60}, Case{-90, 90}, Case{200, 160}, Case{30, 30}}) {
        SCOPED_TRACE(c.yaw);
        CameraRotate& o = orbit(vec3(0), vec3(0, c.yaw, 0));
        EXPECT_NEAR(o.xDeg, c.xDeg, 1e-3f);
        EXPECT_NEAR(o.yDeg, 0, 1e-3f);
        destroy(o.gameObject());
    }
    CameraRotate& o = orbit(vec3(0), vec3(0, -60, 0));
    frames(2);
    // Idle steps: 2 × 5 × 0.02 = a fifth of the way from -60 towards +60 each frame.
    quat expected = eulerToQuat(vec3(0, -60, 0));
    for (int i = 0; i < 2; ++i)
        expected = nlerpClamped(expected, eulerToQuat(vec3(0, 60, 0)), 0.2f);
    EXPECT_LT(angleBetween(camera->rotation(), expected), 1e-2f);
    // The two steps turn the camera by about 22 and then 18 degrees, leaving it near -20. The
    // signed difference has to be positive, which tells this from a turn the other way.
    EXPECT_GT(deltaAngle(-60, camera->eulerAngles().y), 20) << "towards +60";
    EXPECT_NEAR(o.xDeg, 60, 1e-3f);
}

TEST_F(OrbitTest, IdleCirclingStartsInThe51stFrameUnlessSwitchedOff) {
    for (float onOff : {1.0f, 0.0f}) {
        SCOPED_TRACE(onOff);
        CameraRotate& o = orbit(vec3(0), vec3(0));
        o.rotateOnOff = onOff;
        const float start = o.xDeg;
        int firstTurn = 0;
        // Stops at the first change of xDeg, so firstTurn stays 0 when nothing turns within 120
        // frames. Fifty frames of 0.02 s make one second, and circling begins in the frame after
        // them.
        for (int i = 1; i <= 120 && !firstTurn; ++i) {
            world.frame();
            if (o.xDeg != start) firstTurn = i;
        }
        EXPECT_EQ(firstTurn, onOff > 0 ? 51 : 0);
        destroy(o.gameObject());
    }
}

TEST_F(OrbitTest, ScrollingIsBoundedAndDragsOrbit) {
    CameraRotate& o = orbit(vec3(0), vec3(0));
    world.input().setAxis("Mouse ScrollWheel", 5);
    frames(10);
    EXPECT_FLOAT_EQ(o.desiredDistance, 0.6f);
    world.input().setAxis("Mouse ScrollWheel", -5);
    frames(10);
    EXPECT_FLOAT_EQ(o.desiredDistance, 20);
    world.input().setAxis("Mouse ScrollWheel", 0);

    // Alt + Ctrl + middle button zooms and leaves the rotation, the idle timer too.
    const float idle = o.idleTimer;
    world.input().setKey("LeftAlt", true);
    world.input().setKey("LeftControl", true);
    world.input().setKey("Mouse2", true);
    world.input().setAxis("Mouse Y", 1);
    const quat before = camera->rotation();
    frames(1);
    // The zoom scales with the current distance: 0.02 × 40 × 0.125 = 0.1, so a tenth of 20 goes
    // and 18 is left.
    EXPECT_NEAR(o.desiredDistance, 20 - 20 * 0.02f * 40 * 0.125f, 1e-3f);
    EXPECT_EQ(o.idleTimer, idle);
    EXPECT_LT(angleBetween(camera->rotation(), before), 1e-4f);

    // Primary drag: pitch down by Mouse Y × 200 × 0.02, clamped to the limits; timers reset.
    world.input().setKey("Mouse2", false);
    // Alt and Ctrl are still held here, so the primary button orbits whether or not they are down.
    world.input().setKey("Mouse0", true);
    world.input().setAxis("Mouse Y", -1);
    frames(1);
    EXPECT_NEAR(o.yDeg, 4, 1e-4f);
    EXPECT_EQ(o.idleTimer, 0);
    // At 4 degrees a frame the limit of 80 is reached after 19 more frames; the rest show that it
    // holds.
    frames(100);
    EXPECT_FLOAT_EQ(o.yDeg, 80);
}

TEST(CameraShakeTest, ShakesInTheWorldXYPlaneAroundItsStart) {
    World world(test_support::fixedFrames());
    GameObject& cam = createObject("Camera");
    cam.transform().setPosition(vec3(1, 2, 3));
    auto& still = cam.addComponent<CameraShake>();
    // With both radii at zero this object is the control: it must stay exactly at its start while
    // the other one moves.
    still.bigRadius = 0;
    still.smallRadius = 0;
    GameObject& other = createObject("Shaking");
    other.transform().setPosition(vec3(1, 2, 3));
    auto& shake = other.addComponent<CameraShake>();
    world.frame();
    EXPECT_NE(shake.noiseBigX.seed, shake.noiseBigY.seed) << "each source has its own seed";
    EXPECT_FLOAT_EQ(shake.noiseSmallX.speed, 2);
    EXPECT_FLOAT_EQ(shake.noiseBigY.speed, 0.5f);
    float spread = 0;
    for (int i = 0; i < 200; ++i) {
        world.frame();
        ASSERT_EQ(cam.transform().position(), vec3(1, 2, 3));
        const vec3 p = other.transform().position();
        ASSERT_EQ(p.z, 3);
        ASSERT_LE(std::abs(p.x - 1), 3.5f + 1e-4f);
        ASSERT_LE(std::abs(p.y - 2), 3.5f + 1e-4f);
        // Keeps the largest distance seen, because the bounds above would also hold for an object
        // that stood still.
        spread = std::max(spread, glm::distance(p, vec3(1, 2, 3)));
    }
    EXPECT_GT(spread, 0.1f) << "it does move";
}

TEST(CameraShakeTest, NoiseStepsItsSeedByFrameTime) {
    World world(test_support::fixedFrames());
    world.frame();
    world.frame();
    Noise n(0.5f);
    const vec2 seed = n.seed;
    EXPECT_GE(seed.x, 0);
    EXPECT_LE(seed.y, 1);
    const float v = n.Update();
    // Both seed components advance by speed × frame time, 0.5 × 0.02 = 0.01. The sample is taken
    // after that step, which is why the next check can recompute it from the updated seed, mapping
    // noise of 0 to 1 onto -1 to 1.
    expectNear(vec3(n.seed, 0), vec3(seed + vec2(0.01f), 0));
    EXPECT_FLOAT_EQ(v, 2 * perlinNoise(n.seed.x, n.seed.y) - 1);
}

}  // namespace
}  // namespace rescue
