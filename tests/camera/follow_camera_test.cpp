// Chase cameras and offset followers.
#include "camera/follow_camera.h"

#include <gtest/gtest.h>

#include "../runtime/test_support.h"
#include "camera/offset_follow.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "runtime/world.h"

namespace rescue {
namespace {

using test_support::expectNear;

// Runs chase cameras and offset followers behind a target in a simulated world and compares their
// poses with values worked out separately in the test. The fixture supplies one target and one
// bare camera object, and a test either attaches a chase component to that camera or builds its
// own objects by type name. Several checks depend on the first frame passing no time, so smoothing
// starts with the second one.
class FollowCameraTest : public ::testing::Test {
  protected:
    FollowCameraTest() : world(test_support::fixedFrames()) {
        target = &createObject("Target").transform();
        camera = &createObject("Camera");
    }
    template <class T>
    T& chase() {
        auto& c = camera->addComponent<T>();
        c.target = target;
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame();
    }
    World world;
    Transform* target;
    GameObject* camera;
};

TEST_F(FollowCameraTest, SitsBehindAndAboveAtTheFixedPitchWhateverTheTargetsTilt) {
    struct Case {
        const char* type;
        float distance;
    };
    for (const Case c : {Case{"FollowCamera", 5}, Case{"FollowTransformationcamera", 6}}) {
        SCOPED_TRACE(c.type);
        GameObject& cam = createObject(c.type);
        // Adding by name gives back a general component, so the cast is valid only for names whose
        // type derives from ChaseCamera.
        auto& chase = static_cast<ChaseCamera&>(*cam.addComponent(c.type));
        EXPECT_EQ(chase.distance, c.distance);
        chase.target = target;
        target->setPosition(vec3(4, 0, 2));
        target->setEulerAngles(vec3(10, 0, -10));  // a flying robot's pitch and roll
        frames(3);
        expectNear(cam.transform().eulerAngles(), vec3(20, 0, 0), 1e-3f);
        const vec3 back = eulerToQuat(vec3(20, 0, 0)) * vec3(0, 0, -1);
        // The pivot is 1 above the target, at (4, 1, 2). Going back along a pitch of 20 degrees
        // for 5 units gives about (4, 2.71, -2.70). The target's own pitch and roll play no part.
        expectNear(cam.transform().position(), vec3(4, 1, 2) + back * c.distance, 1e-3f);
        destroy(cam);
    }
}

TEST_F(FollowCameraTest, HeadingFollowsByCriticallyDampedSmoothingTheShortWayRound) {
    auto& c = chase<FollowCamera>();
    // From 350 to 20 the short way is 30 degrees upwards through 360; the long way would be 330
    // degrees down.
    camera->transform().setEulerAngles(vec3(20, 350, 0));
    target->setEulerAngles(vec3(0, 20, 0));
    frames(1);  // the first frame has no time
    float expectedYaw = 350, velocity = 0;
    for (int i = 0; i < 30; ++i) {
        world.frame();
        // Repeats the smoothing beside the camera. `velocity` is updated by the call and has to
        // carry over between frames, just as the component keeps its own in yVelocity.
        expectedYaw = smoothDampAngle(expectedYaw, 20, velocity, c.smooth, 0.02f);
        // Compared as an angle difference, since the camera may report 5 where the running value
        // says 365.
        ASSERT_NEAR(deltaAngle(camera->transform().eulerAngles().y, expectedYaw), 0, 1e-2f) << i;
    }
    EXPECT_NEAR(c.yVelocity, velocity, 1e-2f);
    frames(200);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 20, 1e-2f);
}

TEST_F(FollowCameraTest, LineOfSightIsBlockedOnlyByTheMaskedLayers) {
    // A wall 2 units behind the pivot, on layer 8.
    auto& c = chase<FollowCamera>();
    // A level line of sight meets the wall squarely, so the blocked distance is simply the gap to
    // its near face.
    c.Angle = 0;
    GameObject& wall = createObject("Wall");
    wall.setLayer(8);
    wall.transform().setPosition(vec3(0, 1, -2.5f));
    // One unit thick around z = -2.5, the wall spans -3 to -2, and its near face is 2 from the
    // pivot.
    wall.addComponent<BoxCollider>().size = vec3(10, 10, 1);
    struct Case {
        unsigned mask;
        float expected;
    };
    // The mask has one bit per layer: 256 is 1 << 8 and includes the wall, while 1 covers layer 0
    // alone and lets the camera keep its full 5 units.
    for (const Case k : {Case{0u, 5}, Case{256u, 2}, Case{0xffffffffu, 2}, Case{1u, 5}}) {
        c.lineOfSightMask.value = k.mask;
        frames(2);
        EXPECT_NEAR(c.AdjustLineOfSight(vec3(0, 1, 0), vec3(0, 0, -1)), k.expected, 1e-3f)
            << k.mask;
        expectNear(camera->transform().position(), vec3(0, 1, -k.expected), 1e-3f);
    }
}

TEST_F(FollowCameraTest, CameraSwitchCyclesThroughTheViewpoints) {
    auto& c = chase<FollowCamera>();
    world.frame();  // the first frame has no time
    c.CameraSwitch();
    EXPECT_EQ(c.Switch, 0) << "no viewpoints";
    std::vector<Transform*> views;
    for (int i = 0; i < 3; ++i) {
        GameObject& v = createObject("View" + std::to_string(i));
        v.transform().setPosition(vec3(10.0f * (i + 1), 3, 0));
        v.transform().setEulerAngles(vec3(0, 90, 0));
        c.cameraSwitchView.push_back(&v.transform());
    }
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        c.CameraSwitch();
        seen.push_back(c.Switch);
    }
    // Zero is the ordinary chase view and n stands for entry n - 1 of the list, so three
    // viewpoints give four states before the cycle wraps.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));

    // At a viewpoint: its position at once, its rotation approached at 5 × frame time.
    c.Switch = 2;
    camera->transform().setEulerAngles(vec3(0));
    frames(1);
    expectNear(camera->transform().position(), vec3(20, 3, 0));
    const quat expected = nlerpClamped(quat(1, 0, 0, 0), eulerToQuat(vec3(0, 90, 0)), 5 * 0.02f);
    EXPECT_LT(angleBetween(camera->transform().rotation(), expected), 1e-2f);
    // Each frame leaves nine tenths of the remaining turn. After 100 frames about 0.9^100 =
    // 0.00003 of it is left, a few thousandths of a degree.
    frames(100);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 90, 1e-2f);
}

TEST_F(FollowCameraTest, OffsetFollowersCoverTenPercentOfTheWayEachStep) {
    for (const char* type : {"Camerafollow", "cameramovement"}) {
        SCOPED_TRACE(type);
        GameObject& cam = createObject(type);
        cam.transform().setPosition(vec3(0, 5, -5));
        cam.transform().setEulerAngles(vec3(30, 0, 0));
        auto& f = static_cast<OffsetFollower&>(*cam.addComponent(type));
        // The two followers name their target field differently, so the link goes through the
        // concrete type. It must be in place before the first frame, which measures the offset.
        if (auto* a = dynamic_cast<Camerafollow*>(&f)) a->robot = target;
        if (auto* b = dynamic_cast<cameramovement*>(&f)) b->target = target;
        // The previous pass leaves the target at x = 10; without this reset the second follower
        // would record an offset of (-10, 5, -5).
        target->setPosition(vec3(0));
        world.frame();
        expectNear(f.offset, vec3(0, 5, -5));
        target->setPosition(vec3(10, 0, 0));
        world.frame();
        expectNear(cam.transform().position(), vec3(1, 5, -5));
        world.frame();
        // A tenth of the remaining 9 units is added to the first step: 1 + 0.9 = 1.9.
        expectNear(cam.transform().position(), vec3(1.9f, 5, -5));
        expectNear(cam.transform().eulerAngles(), vec3(30, 0, 0), 1e-3f);
        destroy(cam);
        world.frame();
    }
}

}  // namespace
}  // namespace rescue
