// The simple walker, the chaser and the switch of the chosen vehicle's objects.
#include "platform/input.h"
#include "platform/scene.h"
#include "robot/on_trigger.h"
#include "robot/player_activation.h"
#include "robot/player_movement.h"
#include "robot_fixture.h"

namespace rescue::robottest {
namespace {

// Base for tests that build their own objects instead of loading the panel scene. GameManager is
// one shared instance, so it is replaced before each test to keep a CurrentPlayer set by one test
// out of the next.
class WalkerTest : public ::testing::Test {
  protected:
    WalkerTest() : world(test_support::fixedFrames()) { GameManager::Instance() = GameManager(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame();
    }
    World world;
};

// The movement is given in the walker's own axes and rotated into the world before it is compared;
// walk and run are the animator integers expected at the end.
struct WalkCase {
    float forward, sideways;
    bool leftShift, rightShift;
    vec3 moved;  // in one second
    int walk, run;
    friend void PrintTo(const WalkCase& c, std::ostream* os) {
        *os << "forward " << c.forward << " sideways " << c.sideways << " shift " << c.leftShift
            << c.rightShift;
    }
};

class PlayerMovementTest : public WalkerTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(PlayerMovementTest, DeadZoneDirectionAndShift) {
    const WalkCase c = GetParam();
    GameObject& walker = world.createObject("Walker");
    walker.transform().setEulerAngles(vec3(0, 90, 0));  // local forward is world +X
    auto& anim = walker.addComponent<Animator>();
    walker.addComponent<playermovement>();
    // This frame runs before any input is set, so the 50 frames below hold the whole movement: 50
    // steps of 0.02 s make one second.
    world.frame();
    world.input().setAxis("Vertical", c.forward);
    world.input().setAxis("Horizontal", c.sideways);
    world.input().setKey("LeftShift", c.leftShift);
    world.input().setKey("RightShift", c.rightShift);
    frames(50);
    // With the yaw of 90, a local move of (1, 0, 0.5) becomes (0.5, 0, -1) in the world, so a
    // walker that moved along world axes would fail.
    const vec3 expected = walker.transform().rotation() * c.moved;
    test_support::expectNear(walker.transform().position(), expected, 1e-3f);
    EXPECT_EQ(anim.getInteger("Walk"), c.walk);
    EXPECT_EQ(anim.getInteger("Run"), c.run);
}

// The first two cases stay in the dead zone, -0.1 being its edge: full sideways input and held
// shifts then do nothing. Elsewhere shift changes the run level but not the distance, 0.5 forward
// giving 0.5 units with or without it. Left shift forward gives run 2, while right shift forward
// and both shifts backward give -2.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PlayerMovementTest,
    ::testing::Values(WalkCase{0.05f, 1, false, false, vec3(0), 0, 0},
                      WalkCase{-0.1f, 1, true, true, vec3(0), 0, 0},
                      WalkCase{0.5f, 0, false, false, vec3(0, 0, 0.5f), 1, 0},
                      WalkCase{0.5f, 1, true, false, vec3(1, 0, 0.5f), 1, 2},
                      WalkCase{-0.5f, 0, false, false, vec3(0, 0, -0.5f), -1, 0},
                      WalkCase{-0.5f, 0, true, true, vec3(0, 0, -0.5f), -1, -2},
                      WalkCase{0.5f, 0, false, true, vec3(0, 0, 0.5f), 1, -2}));

TEST_F(WalkerTest, ReleasedShiftSetsTheRunLevelOnceAndWalkKeepsItsValue) {
    GameObject& walker = world.createObject("Walker");
    auto& anim = walker.addComponent<Animator>();
    walker.addComponent<playermovement>();
    world.frame();
    world.input().setAxis("Vertical", 1);
    bool held = true;
    // The hook sets the key ahead of each frame and captures held by reference, so clearing the
    // variable is enough to make the next frame see the release.
    world.beforeFrame = [&] { world.input().setKey("LeftShift", held); };
    frames(2);
    EXPECT_EQ(anim.getInteger("Run"), 2);
    held = false;
    frames(1);
    EXPECT_EQ(anim.getInteger("Run"), 1);
    // Zero is inside the dead zone, where the walker leaves the animator alone, so Walk keeps the
    // 1 of the last forward frame.
    world.input().setAxis("Vertical", 0);
    frames(2);
    EXPECT_EQ(anim.getInteger("Walk"), 1) << "never set back to 0";
}

class ChaserTest : public WalkerTest {
  protected:
    // A player (kinematic body) tagged "player1" at the origin, the chaser `distance` along -Z
    // with a trigger sphere reaching past the player.
    OnTrigger& setUp(float distance) {
        // The tag is what LeavingTheVolumeStopsTheChase looks the player up by. The body is
        // kinematic so that gravity does not carry it away from the origin during a test.
        GameObject& player = world.createObject("Player");
        player.setTag("player1");
        player.addComponent<RigidBody>().isKinematic = true;
        player.addComponent<SphereCollider>().radius = 0.3f;
        GameObject& chaser = world.createObject("Chaser");
        chaser.transform().setPosition(vec3(0, 0, -distance));
        // Turned away on purpose: the player lies along +Z while the chaser faces +X, so a chaser
        // that never turned would be noticed.
        chaser.transform().setEulerAngles(vec3(0, 90, 0));
        auto& zone = chaser.addComponent<SphereCollider>();
        zone.radius = 20;
        zone.isTrigger = true;
        auto& chase = chaser.addComponent<OnTrigger>();
        chaser_ = &chaser;
        world.frame();
        return chase;
    }
    // Counts the "maxdis" lines added since the previous call. seen_ moves past each line read, so
    // a line is counted once and a later expectation has to subtract what earlier calls already
    // took.
    int maxdisLines() {
        int n = 0;
        for (; seen_ < world.logLines().size(); ++seen_)
            n += formatLogLine(world.logLines()[seen_]) == "[info] maxdis";
        return n;
    }
    GameObject* chaser_ = nullptr;
    std::size_t seen_ = 0;
};

// At 0.5 the chaser is already too near to walk, yet it must still see the player and turn from +X
// to +Z.
TEST_F(ChaserTest, CloseChaserTurnsButStays) {
    OnTrigger& chase = setUp(0.5f);
    EXPECT_TRUE(chase.player);
    frames(5);
    EXPECT_TRUE(chase.playerseen);
    test_support::expectNear(chaser_->transform().position(), vec3(0, 0, -0.5f));
    test_support::expectNear(chaser_->transform().forward(), vec3(0, 0, 1), 1e-3f);
    EXPECT_EQ(maxdisLines(), 0);
}

TEST_F(ChaserTest, FarChaserWalksAtItsSpeedLoggingUntilWithinMaxDis) {
    // The distance keeps clear of the logging limit of 3: after 25 moves of 0.08 it is 3.02 and
    // after 26 it is 2.94. From 5.00 the 25th move would end at 3.00, where float rounding would
    // decide the count.
    OnTrigger& chase = setUp(5.02f);
    frames(2);  // the first step enters; the second stays, and the chase moves in that frame
    ASSERT_TRUE(chase.playerseen);
    EXPECT_EQ(maxdisLines(), 1);
    const float z0 = chaser_->transform().position().z;
    frames(10);
    // Ten frames of 0.02 s at speed 4 give 0.8 units. The start is measured after the entering
    // frames, so their movement does not count.
    EXPECT_NEAR(chaser_->transform().position().z - z0, 4 * 0.2f, 1e-4f);
    EXPECT_EQ(maxdisLines(), 10) << "every frame while 3 or more away";
    // 0.08 a frame: 25 moves end 3 or more away, the 52nd ends below minDis and is the last.
    frames(60);
    // Eleven of the 25 lines were taken by the two calls above (1 and 10), which leaves 14.
    EXPECT_EQ(maxdisLines(), 25 - 11);
    // The 52 moves cover 4.16, so the chaser stops at z = -0.86. The 60 frames are more than the
    // 41 moves still due, which also proves that it stays there.
    EXPECT_NEAR(chaser_->transform().position().z, -(5.02f - 52 * 0.08f), 1e-3f);
}

TEST_F(ChaserTest, LeavingTheVolumeStopsTheChase) {
    OnTrigger& chase = setUp(5);
    frames(3);
    // A distance of about 100 is far outside the trigger radius of 20; the frames that follow let
    // physics report the exit.
    findWithTag("player1")->transform().setPosition(vec3(0, 0, 100));
    frames(3);
    EXPECT_FALSE(chase.playerseen);
    // Taken after the chase has ended, so the five frames below must add no movement at all.
    const vec3 p = chaser_->transform().position();
    frames(5);
    test_support::expectNear(chaser_->transform().position(), p);
}

struct ActivationCase {
    int player;
    bool p1, p2, fire, heli;
    friend void PrintTo(const ActivationCase& c, std::ostream* os) { *os << "player " << c.player; }
};

class PlayerActivationTest : public WalkerTest,
                             public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(PlayerActivationTest, SwitchesTheChosenVehiclesObjects) {
    const ActivationCase c = GetParam();
    GameManager::Instance().CurrentPlayer = c.player;
    GameObject* objects[4];
    const char* names[] = {"p1", "p2", "Firebrgade", "heli"};
    // Mixed starting states, so that both an object switched on and one left as it was can be told
    // from the results.
    const bool startsActive[] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) {
        objects[i] = &world.createObject(names[i]);
        objects[i]->setActive(startsActive[i]);
    }
    auto& a = world.createObject("Activation").addComponent<PlayerActivation>();
    a.p1 = objects[0];
    a.p2 = objects[1];
    a.Firebrgade = objects[2];
    a.heli = objects[3];
    // The objects are switched in this first frame, so all four references must be set before it.
    world.frame();
    EXPECT_EQ(objects[0]->activeSelf(), c.p1);
    EXPECT_EQ(objects[1]->activeSelf(), c.p2);
    EXPECT_EQ(objects[2]->activeSelf(), c.fire);
    EXPECT_EQ(objects[3]->activeSelf(), c.heli);
}

// Player 1 turns p1 and Firebrgade from off to on. For players 2 and 3 the expected states equal
// the starting ones, so these cases show that nothing gets switched on or off by mistake.
INSTANTIATE_TEST_SUITE_P(Players, PlayerActivationTest,
                         ::testing::Values(ActivationCase{1, true, true, true, true},
                                           ActivationCase{2, false, true, false, true},
                                           ActivationCase{3, false, true, false, true}));

}  // namespace
}  // namespace rescue::robottest
