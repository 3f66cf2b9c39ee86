// Take-off and landing: modes, controls, gravity, and the flying layer's unclamped weight.
#include "platform/ui.h"
#include "robot_fixture.h"

namespace rescue::robottest {
namespace {

TEST_F(RobotTest, StartHidesTheFlightControlsAndLogsThePitch) {
    load();
    const auto log = newLog();
    EXPECT_EQ(count(log, "[info] onstart :0"), 3) << "one line per robot, never -0";
    for (const char* id : {"upBtn", "downBtn", "groundBtn", "joyFly"})
        EXPECT_FALSE(shown(id)) << id;
    EXPECT_TRUE(shown("joyGround"));
    EXPECT_TRUE(shown("flyBtn"));
    EXPECT_EQ(gft().rb.tryGet(), object("r1").getComponent<RigidBody>());
    EXPECT_EQ(gft().anim.tryGet(), object("r1").getComponent<Animator>());
}

TEST_F(RobotTest, TakeOffAndLandingSwapModesControlsAndCapsule) {
    load();
    auto& body = on<RigidBody>("r1");
    auto& capsule = on<CapsuleCollider>("r1");
    auto& walk = on<WalkingInput>("r1");
    auto& fly = on<FlyControls>("r1");
    body.constraints = Freeze::HoverSet;

    gft().RobotFly();
    EXPECT_EQ(capsule.direction, 2);
    EXPECT_FALSE(on<Animator>("r1").applyRootMotion);
    EXPECT_FALSE(walk.enabled());
    EXPECT_TRUE(fly.enabled());
    for (const char* id : {"joyFly", "upBtn", "downBtn", "groundBtn"}) EXPECT_TRUE(shown(id)) << id;
    EXPECT_FALSE(shown("joyGround"));
    EXPECT_FALSE(shown("flyBtn"));
    EXPECT_EQ(body.constraints, Freeze::HoverSet) << "take-off leaves the constraints";
    frames(1);
    EXPECT_FALSE(body.useGravity) << "the flight controls' first start";

    gft().RobotDown();
    EXPECT_EQ(capsule.direction, 1);
    EXPECT_TRUE(walk.enabled());
    EXPECT_FALSE(fly.enabled());
    EXPECT_FALSE(on<Animator>("r1").applyRootMotion) << "landing does not restore root motion";
    for (const char* id : {"joyFly", "upBtn", "downBtn", "groundBtn"})
        EXPECT_FALSE(shown(id)) << id;
    EXPECT_TRUE(shown("joyGround"));
    EXPECT_TRUE(shown("flyBtn"));
    EXPECT_EQ(body.constraints, Freeze::Rotation) << "only the vertical position is released";
    EXPECT_TRUE(body.useGravity);

    // Later take-offs keep gravity on: the flight controls start only once.
    gft().RobotFly();
    frames(2);
    EXPECT_TRUE(body.useGravity);
}

TEST_F(RobotTest, FlyingLayerWeightIsUnclampedAcrossBlends) {
    load();
    auto& anim = on<Animator>("r1");
    newLog();
    // One physics frame is 0.02 s, so the 0.01 s wait of the blend-in lets one step through per
    // frame and the 0.1 s wait of the blend-out one every five frames.
    gft().RobotFly();
    frames(25);
    EXPECT_EQ(count(newLog(), "[info] coroutine is running"), 20);
    EXPECT_GT(gft().animweight, 1.0f);
    EXPECT_NEAR(gft().animweight, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(anim.getLayerWeight(1), gft().animweight);

    gft().RobotDown();
    frames(30);
    EXPECT_EQ(count(newLog(), "[info] coroutine is running"), 3);
    EXPECT_NEAR(gft().animweight, -0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(anim.getLayerWeight(1), gft().animweight) << "the animator gets it unclamped";

    gft().RobotFly();
    frames(40);
    EXPECT_EQ(count(newLog(), "[info] coroutine is running"), 30);
    EXPECT_GE(gft().animweight, 1.0f - 1e-5f);

    // Already blended in: the new routine ends at its first test, without a step.
    gft().RobotFly();
    frames(5);
    EXPECT_EQ(count(newLog(), "[info] coroutine is running"), 0);
}

TEST_F(RobotTest, LandingDuringTheBlendInRunsBothRoutines) {
    load();
    gft().RobotFly();
    frames(4);  // four blend-in steps: 0.2
    gft().RobotDown();
    frames(60);
    // Both routines end at their own condition; the weight ends at or below 0 or at or above 1.
    const float w = gft().animweight;
    EXPECT_TRUE(w <= 0.0f || w >= 1.0f) << w;
    EXPECT_EQ(on<Animator>("r1").getLayerWeight(1), w);
}

TEST_F(RobotTest, PositionAndRotationHooks) {
    load();
    newLog();
    object("r1").transform().setPosition(vec3(3, 4, 5));
    gft().RobotPos();
    test_support::expectNear(object("r1").transform().position(), vec3(3, -30, 5));
    EXPECT_EQ(newLog(), std::vector<std::string>{"[info] uppppp"});
    for (const char* hook : {"SetTransformminusY", "SetTransformY", "SetTransformYRobotonground"}) {
        const Arg y = 7.5;
        invokeMethod(gft(), hook, std::span<const Arg>(&y, 1));
        test_support::expectNear(object("r1").transform().position(), vec3(3, 7.5f, 5));
        object("r1").transform().setPosition(vec3(3, 0, 5));
    }
    gft().SetRotationX();
    test_support::expectNear(object("r1").transform().eulerAngles(), vec3(310, 0, 0), 1e-3f);
    for (const char* hook : {"Walk", "Nowalk", "Flysound", "NoFlysound"}) invokeMethod(gft(), hook);
}

}  // namespace
}  // namespace rescue::robottest
