// The guided first levels of the fire-brigade vehicles: what the vehicle's start decides, the
// tanker's demonstration steps and the helicopter's.
#include "firebrigade_fixture.h"

namespace rescue::firebrigadetest {
namespace {

// The vehicle starts before the robot's VehicleActivation in the fixture, so it sees the guided
// flags the previous level left; the level and vehicle decide all the same.
TEST_F(FireBrigadeTest, TheVehicleStartDecidesFromTheLevelNotFromStaleFlags) {
    struct Case {
        int levelNumber, player;
        bool staleFlags;
        int constraints;
        bool stopTriggers;
    };
    // Each row's flags say the opposite of what its level calls for, so a start that trusted them
    // would fail. Only the guided helicopter is frozen, and only the guided tanker starts without
    // the stop triggers, which its demonstration switches on later.
    const Case cases[] = {
        {1, 2, false, Freeze::All, true},  // a guided helicopter level after another level
        {2, 2, true, Freeze::None, true},  // level 2 after the guided level 1
        {1, 1, false, Freeze::None, false},
        {2, 1, true, Freeze::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelNumber) + " " + std::to_string(c.player));
        // Must come before startLevel, whose single frame runs the vehicle's start.
        session().gametutorial = c.staleFlags;
        session().gametutorial2 = c.staleFlags;
        startLevel(c.levelNumber, c.player);
        EXPECT_EQ(body(c.player == 1 ? "tanker" : "heli").constraints, c.constraints);
        EXPECT_EQ(object("upperCylStop").activeSelf(), c.stopTriggers);
        EXPECT_EQ(object("lowerPumpStop").activeSelf(), c.stopTriggers);
    }
}

TEST_F(FireBrigadeTest, TheTankerDemonstrationSteps) {
    startLevel(1, 1);
    PlayerActive& pa = vehicle();
    // A known step number, so the advance to 3 can be checked. The cameras, jet and panel are
    // switched off next for the same reason: each step has to turn on its own.
    t1().x = 2;
    for (const char* cam : {"t1cam", "t2cam", "t3cam", "jet", "cannonPanel"})
        object(cam).setActive(false);
    object("t1m5").setActive(true);
    // This local hides the fixture's body() helper for the rest of the test, so a rigid body
    // cannot be looked up by that name below.
    Animator& body = animator("tanker");

    // The steps are called directly and in order, each building on the last: the view passes from
    // t1cam to t2cam, t3cam and finally watercam, and the three movement flags are set one after
    // another before NxtTutorial2 clears the first.
    pa.Tutorial();
    EXPECT_FALSE(active("driveCam"));
    EXPECT_TRUE(active("t1cam"));
    EXPECT_EQ(t1().x, 3);
    EXPECT_TRUE(body.getBool("mainrotarmove"));
    pa.NxtTutorial();
    EXPECT_FALSE(active("t1cam"));
    EXPECT_TRUE(active("t2cam"));
    EXPECT_TRUE(body.getBool("cylindermove"));
    pa.NxtTutorial1();
    EXPECT_TRUE(body.getBool("waterpumpmove"));
    pa.NxtTutorial2();
    EXPECT_TRUE(active("upperCylStop"));
    EXPECT_FALSE(body.getBool("mainrotarmove"));
    EXPECT_FALSE(active("t2cam"));
    EXPECT_TRUE(active("t3cam"));
    EXPECT_TRUE(active("jet"));
    pa.NxtTutorial3();
    // The stop triggers return one at a time, the upper one in the step before and the lower one
    // here.
    EXPECT_TRUE(active("lowerPumpStop"));
    EXPECT_FALSE(body.enabled());
    EXPECT_FALSE(active("t3cam"));
    EXPECT_TRUE(active("watercam"));
    EXPECT_FALSE(active("jet"));
    EXPECT_TRUE(active("cannonPanel"));
    EXPECT_FALSE(active("t1m5"));
    EXPECT_TRUE(active("driveCam"));
}

TEST_F(FireBrigadeTest, TheHelicopterDemonstrationEndsFreeToFlyAndTurn) {
    startLevel(1, 2);
    PlayerActive& pa = vehicle();
    EXPECT_EQ(body("heli").constraints, Freeze::All);
    Animator& model = animator("heliModel");
    newLog();
    pa.TutorialP2A();
    pa.TutorialP2B();
    pa.TutorialP2C();
    pa.TutorialP2D();
    // Four calls give exactly three lines, so one of the steps logs nothing.
    EXPECT_EQ(newLog(), std::vector<std::string>(3, "[info] called P2B"));
    for (const char* flag : {"helidown", "rytlft", "heliforward", "helitilt"})
        EXPECT_TRUE(model.getBool(flag)) << flag;
    // Set by hand, since the steps above are not checked for it; the last step must clear it along
    // with helitilt.
    model.setBool("heliup", true);
    t2().x = 6;
    object("tutorialcam").setActive(true);
    pa.TutorialP2E();
    EXPECT_TRUE(active("tankerDrive") && active("heliPadkits") && active("driveCam"));
    EXPECT_FALSE(active("tutorialcam"));
    expectNear(position("heli"), position("heliSecond"));
    EXPECT_EQ(t2().x, 7);
    EXPECT_FALSE(model.getBool("helitilt") || model.getBool("heliup"));
    EXPECT_FALSE(model.enabled());
    // From fully frozen to only pitch and roll locked: the helicopter can move along every axis
    // and turn about the vertical one, but cannot tip over.
    EXPECT_EQ(body("heli").constraints, Freeze::RotationX | Freeze::RotationZ);
}

}  // namespace
}  // namespace rescue::firebrigadetest
