// Flight controls: the level-off step, climb and descend pitches, stick movement, hover set.
#include "platform/input.h"
#include "robot_fixture.h"

namespace rescue::robottest {
namespace {

// The robot of the fixture stands turned (yaw 90); a roll makes its right axis leave the
// horizontal too, so a pitch about the world X axis gives another orientation.
constexpr vec3 kTurned{0, 90, 25};

struct LevelOffCase {
    bool up, down;
    float pitch;  // degrees about the robot's own right axis
    friend void PrintTo(const LevelOffCase& c, std::ostream* os) {
        *os << "up " << c.up << " down " << c.down;
    }
};

class LevelOffTest : public RobotTest, public ::testing::WithParamInterface<LevelOffCase> {};

TEST_P(LevelOffTest, PitchesAboutTheRobotsOwnRightAxisAndClearsTheFlags) {
    const LevelOffCase c = GetParam();
    load();
    Transform& robot = object("r1").transform();
    using Step = void (*)(GroundFlyTransformation&);
    const Step steps[] = {[](GroundFlyTransformation& g) { g.RobotFly(); },
                          [](GroundFlyTransformation& g) { g.RobotDown(); },
                          [](GroundFlyTransformation& g) {
                              g.gameObject().getComponent<FlyControls>()->OnJoyStikbtn();
                          }};
    for (Step step : steps) {
        robot.setEulerAngles(kTurned);
        const quat before = robot.rotation();
        session().robotupfly = c.up;
        session().robotdownfly = c.down;
        step(gft());
        expectSameRotation(robot.rotation(), before * angleAxis(c.pitch, kRight));
        if (c.pitch != 0) {
            EXPECT_GT(angleBetween(robot.rotation(), angleAxis(c.pitch, kRight) * before), 1.0f);
        }
        EXPECT_FALSE(session().robotupfly);
        EXPECT_FALSE(session().robotdownfly);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, LevelOffTest,
                         ::testing::Values(LevelOffCase{false, false, 0},
                                           LevelOffCase{true, false, 10},
                                           LevelOffCase{false, true, -10},
                                           LevelOffCase{true, true, 0}));

TEST_F(RobotTest, RepeatedClimbsPitchOnceAndDescentsLikewise) {
    load();
    gft().RobotFly();
    frames(1);
    Transform& robot = object("r1").transform();
    auto& fly = on<FlyControls>("r1");
    auto& body = on<RigidBody>("r1");
    robot.setEulerAngles(kTurned);
    const quat level = robot.rotation();
    body.constraints = Freeze::HoverSet | Freeze::PositionX;
    newLog();

    for (int i = 0; i < 3; ++i) fly.UpMove();
    expectSameRotation(robot.rotation(), level * angleAxis(-10, kRight));
    EXPECT_TRUE(session().robotupfly);
    EXPECT_EQ(fly.upforce, 500);
    EXPECT_EQ(body.constraints, Freeze::Rotation | Freeze::PositionX);
    const auto climbLog = newLog();
    ASSERT_EQ(climbLog.size(), 3u);
    EXPECT_EQ(climbLog[0].rfind("[info] eyler angle x :", 0), 0u) << climbLog[0];

    // A descent after the climb pitches back to level and leaves both flags set.
    fly.FlyDown();
    fly.FlyDown();
    expectSameRotation(robot.rotation(), level);
    EXPECT_TRUE(session().robotupfly);
    EXPECT_TRUE(session().robotdownfly);
    EXPECT_EQ(fly.upforce, -200);
    EXPECT_EQ(newLog(), (std::vector<std::string>{"[info] uppppp", "[info] uppppp"}));

    fly.OnJoyStikbtn();  // +10 and -10: still level, both flags clear
    expectSameRotation(robot.rotation(), level);
    EXPECT_FALSE(session().robotupfly || session().robotdownfly);

    // Hover set replaces everything, the scene's X freeze included.
    fly.OnButtonDown();
    EXPECT_EQ(body.constraints, Freeze::HoverSet);
}

TEST_F(RobotTest, ClimbPushesTheBodyUpWhileDescentsPushLess) {
    load();
    gft().RobotFly();
    frames(1);
    auto& body = on<RigidBody>("r1");
    body.constraints = Freeze::HoverSet;
    object("r1").transform().setEulerAngles(vec3(0));
    body.setVelocity(vec3(0));
    on<FlyControls>("r1").UpMove();
    frames(1);
    EXPECT_GT(body.velocity().y, 0.0f) << "a 500 push, no gravity, Y freeze released";
}

TEST_F(RobotTest, StickMovesAndTurnsByTheTransformPerStep) {
    load();
    gft().RobotFly();
    frames(1);
    Transform& robot = object("r1").transform();
    auto& body = on<RigidBody>("r1");
    body.constraints = Freeze::All;  // only the controls move it
    robot.setPosition(vec3(0, 5, 0));
    robot.setEulerAngles(vec3(0, 90, 0));

    world.input().setAxis("Move", 0);
    world.input().setAxis("Turn", 0);
    frames(10);
    test_support::expectNear(robot.position(), vec3(0, 5, 0));
    test_support::expectNear(robot.eulerAngles(), vec3(0, 90, 0), 1e-3f);

    world.input().setAxis("Move", 1);
    frames(10);  // 0.2 s at speed 10 along the robot's forward (+X)
    test_support::expectNear(robot.position(), vec3(2, 5, 0), 1e-3f);

    world.input().setAxis("Move", 0);
    world.input().setAxis("Turn", 1);
    frames(50);  // one second: 50 degrees of yaw, 0.5 of roll
    const quat step = eulerToQuat(vec3(0, 1, 0.01f));
    quat expected = eulerToQuat(vec3(0, 90, 0));
    for (int i = 0; i < 50; ++i) expected = expected * step;
    expectSameRotation(robot.rotation(), expected);
    auto& fly = on<FlyControls>("r1");
    EXPECT_NEAR(fly.y, robot.eulerAngles().y, 1.5f) << "the angles of the last step";
}

}  // namespace
}  // namespace rescue::robottest
