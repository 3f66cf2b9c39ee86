// The tanker's water cannon: aiming from the held controls, the reset after a fire group, the
// hand-over to the robot and the switch to the helicopter.
#include "firebrigade_fixture.h"
#include "platform/input.h"
#include "platform/time.h"

namespace rescue::firebrigadetest {
namespace {

TEST_F(FireBrigadeTest, LevelStartLogsTheCountersAndShowsTheTanker) {
    // startLevel leaves Countfire alone, so the 5 set here survives into the load and shows up in
    // the log before the level replaces it with 3.
    session().Countfire = 5;  // left by the last level
    startLevel(2, 1);
    const auto log = newLog();
    // The first counter lines still show what the last level left.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "[info] Count Value is0", "[info] gamemanager player nmber :1",
                       "[info] Current Level; is :2", "[info] Countfire is :5",
                       "[info] FireActiveIndex is :0", "[info] Current Level; is :2",
                       "[info] Countfire is :3", "[info] FireActiveIndex is :0"}));
    EXPECT_TRUE(object("tanker").activeInHierarchy());
    // vehicle() returns the first PlayerActive it finds; this pins down that with player 1 it is
    // the tanker's own component, which the other tanker tests rely on.
    EXPECT_EQ(&vehicle().gameObject(), &object("tanker"));
    EXPECT_FALSE(marked("waterpool"));  // the tanker needs no pool
}

TEST_F(FireBrigadeTest, FirstHeldControlWinsAndTheRotorTurnsOneDegreePerFrame) {
    startLevel(2, 1);
    PlayerActive& pa = vehicle();
    pa.OnpointerDown_is_MoveLeft();
    pa.OnPointerDown_is_Move_up();
    // Drops the lines logged so far, so the count of 3 below is exactly one camera line per frame.
    newLog();
    frames(3);
    // Three frames of one degree to the left take the angle from 0 to -3, which reads back as 357.
    // The raise control is held as well, yet xZ stays 0 because left is served first.
    EXPECT_NEAR(object("mainRotar").transform().localEulerAngles().y, 357, 1e-3);
    EXPECT_EQ(pa.xZ, 0);
    EXPECT_EQ(count(newLog(), "[info] water cam true here"), 3);
    EXPECT_TRUE(active("watercam"));
    EXPECT_FALSE(active("driveCam"));
    // Raise was never released, so it takes over on the next frame without a new press: one step
    // of 0.5 in xZ, and the same angle on the cylinder.
    pa.onpointerup_is_MoveLeft();
    frames(1);  // now the raise control acts
    EXPECT_NEAR(pa.xZ, 0.5f, 1e-4);
    EXPECT_NEAR(object("cylinderUp").transform().localEulerAngles().x, 0.5f, 1e-3);
}

TEST_F(FireBrigadeTest, RaisingOvershootsOneStepPastTheLimitThenOnlyClearsTheStopFlag) {
    startLevel(2, 1);
    PlayerActive& pa = vehicle();
    // Just under the limit of 180, so one more full step of 0.5 is still taken: 179.9 becomes
    // 180.4 and is not clamped back.
    pa.xZ = 179.9f;
    pa.OnPointerDown_is_Move_up();
    session().lowercylindercollider = true;
    newLog();
    frames(1);
    EXPECT_NEAR(pa.xZ, 180.4f, 1e-4);
    EXPECT_FALSE(session().lowercylindercollider);
    EXPECT_EQ(newLog(), std::vector<std::string>{"[info] 180.4"});
    // The first frame cleared the flag, so it is set again to show that a frame past the limit
    // still clears it, though it neither moves nor logs.
    session().lowercylindercollider = true;
    frames(1);
    EXPECT_NEAR(pa.xZ, 180.4f, 1e-4);
    EXPECT_FALSE(session().lowercylindercollider);
    EXPECT_TRUE(newLog().empty());
}

TEST_F(FireBrigadeTest, LoweringAtRestStillSwitchesToTheCannonCamera) {
    startLevel(2, 1);
    PlayerActive& pa = vehicle();
    pa.OnPointerDown_is_Down();
    // Lowering clears the upper stop flag, as raising clears the lower one. It is set here, and
    // the pump camera switched on, so that the checks below see a real change.
    session().uppercylindercollider = true;
    object("pumpcamera").setActive(true);
    newLog();
    frames(2);
    // Two frames of lowering from 0 leave xZ at 0, while the camera switch is still made and
    // logged on both of them.
    EXPECT_EQ(pa.xZ, 0);
    EXPECT_EQ(count(newLog(), "[info] water Cam true here.."), 2);
    EXPECT_TRUE(active("watercam"));
    EXPECT_FALSE(active("pumpcamera"));
    EXPECT_FALSE(active("driveCam"));
    EXPECT_FALSE(session().uppercylindercollider);
}

TEST_F(FireBrigadeTest, FireStopResetsTheAimButKeepsTheElevation) {
    startLevel(2, 1);
    PlayerActive& pa = vehicle();
    pa.OnPointerDown_is_Move_up();
    frames(4);
    // Both controls are let go before the stop is requested, so the frame that handles it has no
    // held control to act on.
    pa.OnPointerUp_is_Move_up();
    pa.OnpointerDown_is_MoveRight();
    frames(2);
    pa.onpointerup_is_MoveRight();
    // Four raised frames of 0.5 give an elevation of 2.
    const float elevation = pa.xZ;
    pa.isFireStop = true;
    newLog();
    frames(1);
    EXPECT_FALSE(pa.isFireStop);
    expectNear(object("mainRotar").transform().localEulerAngles(), {0, 0, 0});
    expectNear(object("cylinderUp").transform().localEulerAngles(), {0, 0, 0});
    // The cylinder now stands at 0 while xZ still holds 2, so object and counter disagree until
    // the next raise, which sets the cylinder straight to 2.5 instead of 0.5.
    EXPECT_EQ(pa.xZ, elevation);
    EXPECT_EQ(newLog(), std::vector<std::string>{"[info] (0.0, 0.0, 0.0, 1.0)"});
    // The next raise goes on from the kept elevation.
    pa.OnPointerDown_is_Move_up();
    frames(1);
    EXPECT_NEAR(object("cylinderUp").transform().localEulerAngles().x, elevation + 0.5f, 1e-3);
}

TEST_F(FireBrigadeTest, HandOverPlacesTheRobotAndLowersOnlyWithRobotActive) {
    struct Case {
        const char* method;
        int index;
        float tankerY;
        const char* place;
    };
    for (const Case& c :
         {Case{"RobotActive", 0, -20, "robotPlace0"}, Case{"Robot_Active", 1, 0, "robotPlace1"}}) {
        SCOPED_TRACE(c.method);
        // Reloading for each case keeps the door flag, cameras and panels set by the first method
        // from satisfying the checks on the second.
        startLevel(2, 1);
        // The index picks the place: 0 puts the robot at robotPlace0, 1 at robotPlace1. The
        // hand-over reads it but does not advance it, as checked below.
        session().PlayerActiveIndex = c.index;
        moveTo("tanker", {3, 0, 4});
        invokeMethod(vehicle(), c.method);
        expectNear(position("tanker"), {3, c.tankerY, 4});
        expectNear(position("robot"), position(c.place));
        // Compared as an angle because a quaternion and its negation are the same rotation, so
        // comparing components could fail on equal poses.
        EXPECT_NEAR(angleBetween(object("robot").transform().rotation(),
                                 object(c.place).transform().rotation()),
                    0, 1e-2);
        EXPECT_TRUE(animator("tankerModel").getBool("DoorClose"));
        for (const char* shown :
             {"robotPadkit", "robotControl", "robotBack", "padkitcanvas", "robotCam"})
            EXPECT_TRUE(active(shown)) << shown;
        EXPECT_FALSE(active("driveCam"));
        EXPECT_FALSE(active("doorCam"));
        EXPECT_EQ(Minimap::follow(), &object("robot").transform());
        EXPECT_EQ(session().PlayerActiveIndex, c.index);
        EXPECT_EQ(session().Objectives, 8);  // the tanker's hand-over reports nothing
    }
}

TEST_F(FireBrigadeTest, SwitchToTheHelicopterOnlyFromTheTanker) {
    startLevel(6, 1);
    // Taken before the switch and kept for the second tap, so both taps reach the same component
    // whatever vehicle() would find afterwards.
    PlayerActive& tanker = vehicle();
    object("heliBtn").setActive(true);
    tanker.OnTransform2Helibtn();
    EXPECT_EQ(session().CurrentPlayer, 2);
    EXPECT_TRUE(object("heli").activeSelf());
    EXPECT_FALSE(animator("heli").enabled());
    expectNear(position("heli"), position("heliPlace"));
    for (const char* shown : {"helicontrols", "helipadkit", "helicoptercam", "movetowatertxt"})
        EXPECT_TRUE(active(shown)) << shown;
    for (const char* hidden :
         {"tankercontrols", "tankerwatercontrols", "tankercam", "heliBtn", "heliTxt"})
        EXPECT_FALSE(active(hidden)) << hidden;
    // Once switched, a second tap changes nothing.
    object("heliBtn").setActive(true);
    // A position away from heliPlace, with the button shown again, gives a repeated switch
    // something to disturb: it would move the helicopter back and hide the button.
    moveTo("heli", {1, 2, 3});
    tanker.OnTransform2Helibtn();
    EXPECT_TRUE(active("heliBtn"));
    expectNear(position("heli"), {1, 2, 3});
}

}  // namespace
}  // namespace rescue::firebrigadetest
