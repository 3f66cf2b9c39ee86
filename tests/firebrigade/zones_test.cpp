// The mission volumes of the fire-brigade vehicles: parking and finish points by the four-corner
// test, fire points, water, gates, drop-off, the cage and rope, and drowning.
#include "firebrigade/vehicle_zone.h"
#include "firebrigade_fixture.h"
#include "platform/navigation.h"
#include "platform/vehicles.h"

namespace rescue::firebrigadetest {
namespace {

// A vehicle is placed in a zone and a few 0.02 s steps let the trigger messages reach it. What
// follows depends on the vehicle, on whether the level is guided and, for some zones, on the zone
// being the current objective's finish point. Several delayed effects, such as the hand-over to
// the robot, are checked just before and just after their time.
class ZonesTest : public FireBrigadeTest {
  protected:
    CarController& car() { return *object("tanker").getComponent<CarController>(); }
    // Makes `zone` the current objective's finish point, as the level designer does.
    void finishPointOfFirstObjective(const std::string& zone) {
        // Called from startLevel's setup callback, so that the level runs with this zone as its
        // target; it replaces the finish point of the first objective and nothing else.
        levelRecord().Objectives[0].FinishPoint = &object(zone);
    }
};

TEST(FourCornerTest, EveryCornerMustLieInsideTheZoneBounds) {
    World world;
    GameObject& zone = createObject("Zone");
    zone.transform().setPosition({10, 0, 0});
    auto& box = zone.addComponent<BoxCollider>();
    // Centred on x = 10, the box spans x 8 to 12, y -1 to 1 and z -2 to 2.
    box.size = {4, 2, 4};
    List<Ref<Transform>> corners;
    for (int i = 0; i < 4; ++i) corners.push_back(&createObject("C").transform());
    auto place = [&](std::array<vec3, 4> at) {
        for (std::size_t i = 0; i < 4; ++i) corners[i]->setPosition(at[i]);
    };
    place({vec3{8, 0, 2}, {12, 1, 2}, {12, -1, -2}, {8, 0, -2}});  // on the faces counts
    EXPECT_TRUE(fourCornersInside(corners, box));
    for (std::size_t outside = 0; outside < 4; ++outside) {
        place({vec3{9, 0, 1}, {11, 0, 1}, {11, 0, -1}, {9, 0, -1}});
        // z = 2.5 lies past the face at z = 2 while the other three corners stay inside, so each
        // corner in turn must be able to fail the test by itself.
        corners[outside]->setPosition({9, 0, 2.5f});
        EXPECT_FALSE(fourCornersInside(corners, box)) << outside;
    }
    corners.pop_back();
    // Fewer than four corners is an error, not a plain false.
    EXPECT_THROW(fourCornersInside(corners, box), OutOfRange);

    RigidBody& body = zone.addComponent<RigidBody>();
    // Only PositionY is to be cleared, and the other two freezes stay; setHoverSet then gives the
    // value 116 that the pump lift test expects as well.
    body.constraints = Freeze::PositionX | Freeze::PositionY | Freeze::RotationZ;
    releaseHoverHeight(body);
    EXPECT_EQ(body.constraints, Freeze::PositionX | Freeze::RotationZ);
    setHoverSet(body);
    EXPECT_EQ(body.constraints, 116);
}

TEST_F(ZonesTest, TheTankerFullyInsideAFinishPointHandsOverAndSinks) {
    startLevel(2, 1);
    object("doorCam").setActive(false);
    object("path1").setActive(true);
    moveInto("tanker", "finishZone");
    newLog();
    frames(2);
    EXPECT_TRUE(logged(newLog(), "[info] corners"));
    EXPECT_TRUE(active("doorCam"));
    EXPECT_FALSE(active("driveCam"));
    EXPECT_TRUE(animator("tankerModel").getBool("DoorOpen"));
    EXPECT_FALSE(active("tankerDrive"));
    EXPECT_FALSE(marked("finishZone"));
    EXPECT_FALSE(car().engineRunning);
    EXPECT_FALSE(car().controlEnabled);
    // 2 + 72 = 74 steps are 1.48 s: the robot has not moved yet. The 4 steps below reach 1.56 s,
    // past the hand-over.
    frames(72);
    expectNear(position("robot"), {-100, 0, 0});
    frames(4);  // 1.5 s after the first step inside
    expectNear(position("robot"), position("robotPlace0"));
    EXPECT_TRUE(animator("tankerModel").getBool("DoorClose"));
    EXPECT_NEAR(position("tanker").y, -20, 1e-4);
    // The emptied tanker is centred on the zone and sunk 20 units, so x and z come from the zone
    // and the height does not.
    expectNear(position("tanker"), {position("finishZone").x, -20, position("finishZone").z});
    EXPECT_TRUE(active("path1"));
    frames(130);  // 4 s: the guidance path of level 2 goes
    EXPECT_FALSE(active("path1"));
}

TEST_F(ZonesTest, ThreeCornersInsideOnlySchedulesTheGuidancePath) {
    startLevel(2, 1);
    // 20 units along z put this corner outside the zone, so the corner test fails although the
    // body stands inside.
    object("tankerCorner3").transform().setLocalPosition({0, 0, 20});
    object("path1").setActive(true);
    object("driveCam").setActive(true);
    object("tankerDrive").setActive(true);
    moveInto("tanker", "finishZone");
    newLog();
    frames(60);
    EXPECT_FALSE(logged(newLog(), "[info] corners"));
    EXPECT_TRUE(active("driveCam"));
    EXPECT_TRUE(active("tankerDrive"));
    EXPECT_TRUE(car().engineRunning);
    EXPECT_TRUE(marked("finishZone"));
    // The guidance path is scheduled without the corner test being passed, so it still vanishes
    // after 210 steps, 4.2 s.
    EXPECT_TRUE(vehicle().isScheduled("path_points"));
    frames(150);
    EXPECT_NEAR(position("tanker").y, 0, 1e-4);
    EXPECT_FALSE(active("path1"));
}

TEST_F(ZonesTest, TheTankerParkedKeepsItsPlaceWhileTheRobotGetsOut) {
    startLevel(1, 1);
    for (int k : {1, 6, 8}) object("t1m" + std::to_string(k)).setActive(true);
    moveInto("tanker", "parkZone");
    // 80 steps are 1.6 s, past the hand-over at 1.5 s. Unlike at finishZone the tanker is not sunk
    // but stays at the zone's own position, and no objective is reported.
    frames(80);
    expectNear(position("tanker"), position("parkZone"));
    expectNear(position("robot"), position("robotPlace0"));
    for (int k : {1, 6, 8}) EXPECT_FALSE(active("t1m" + std::to_string(k))) << k;
    EXPECT_EQ(session().Objectives, 8);
}

TEST_F(ZonesTest, TheHelicopterLandsReportsOnceAndWaitsForTheCage) {
    startLevel(1, 2, [&] { finishPointOfFirstObjective("parkZone"); });
    object("t2m12").setActive(true);
    object("t2m13").setActive(false);
    object("cagedownbtn").setActive(false);
    body("heli").constraints = Freeze::None;
    moveInto("heli", "parkZone");
    frames(20);
    EXPECT_EQ(session().Objectives, 7);
    EXPECT_FALSE(object("parkZone").activeSelf());
    EXPECT_EQ(body("heli").constraints, Freeze::All);
    EXPECT_TRUE(active("cagedownbtn"));
    EXPECT_TRUE(active("movetocagetxt"));
    EXPECT_FALSE(active("heliPadkits"));
    EXPECT_FALSE(active("tankerDrive"));
    EXPECT_TRUE(active("t2m13"));
    EXPECT_FALSE(active("t2m12"));
    // 120 steps in all, 2.4 s: the tanker would have handed over at 1.5 s, but the helicopter
    // waits for the button.
    frames(100);
    expectNear(position("robot"), {-100, 0, 0});  // no hand-over until the cage is down

    vehicle().OnCageDownButton();
    EXPECT_TRUE(active("ropeCam"));
    EXPECT_FALSE(active("driveCam"));
    EXPECT_TRUE(active("cage"));
    EXPECT_FALSE(active("cagedownbtn"));
    EXPECT_TRUE(animator("cage").getBool("cagedown"));
    // 76 steps are 1.52 s after the button; by now the second report has come, 7 to 6, and the
    // robot has been set down.
    frames(76);
    EXPECT_FALSE(active("ropeCam"));
    EXPECT_EQ(session().Objectives, 6);
    expectNear(position("robot"), position("robotPlace0"));
    EXPECT_TRUE(active("t2m14"));
    EXPECT_FALSE(active("t2m13"));
    vehicle().OnCageUpButton();
    EXPECT_TRUE(animator("cage").getBool("cageup"));
}

TEST_F(ZonesTest, FirePointForTheHelicopterNeedsWaterButNoCornerTest) {
    // In the second round the counter is 0 although the water object is at full scale, so the
    // counter decides.
    for (int filled : {1, 0}) {
        SCOPED_TRACE(filled);
        startLevel(2, 2);
        session().waterfillcounter = filled;
        // No fires left, which is logged in both rounds: that message does not depend on the
        // water.
        session().Countfire = 0;
        object("water").transform().setLocalScale({1, 1, 1});
        object("fireBar").setActive(false);
        object("waterControls").setActive(false);
        object("watercam").setActive(false);
        moveTo("heli", position("fireZone") + vec3(5, 0, 0));  // half outside
        newLog();
        frames(2);
        EXPECT_EQ(object("fireBar").activeSelf(), filled == 1);
        EXPECT_EQ(active("waterControls"), filled == 1);
        EXPECT_EQ(active("watercam"), filled == 1);
        const auto log = newLog();
        EXPECT_EQ(logged(log, "[info] waterCame true here"), filled == 1);
        EXPECT_TRUE(logged(log, "[info] countfireiszerooooo"));
    }
}

TEST_F(ZonesTest, TheTankerAtAFirePoint) {
    startLevel(2, 1);
    object("fireBar").setActive(false);
    object("cannonPanel").setActive(false);
    moveInto("tanker", "fireZone");
    newLog();
    frames(2);
    EXPECT_TRUE(logged(newLog(), "[info] firepoint"));
    EXPECT_TRUE(body("tanker").isKinematic);
    EXPECT_FALSE(car().engineRunning || car().controlEnabled);
    EXPECT_TRUE(active("cannonPanel"));
    EXPECT_TRUE(object("fireBar").activeSelf());
    EXPECT_FALSE(active("tankerDrive"));
}

TEST_F(ZonesTest, TheGuidedTankerAtItsFirePointStartsTheDemonstrationOnce) {
    startLevel(1, 1);
    t1().x = 2;
    t1().nextMsg = true;
    object("t1cam").setActive(false);
    moveInto("tanker", "fireZone");
    frames(3);
    // With the zone's collider off no further stay can reach the tanker, which keeps the
    // demonstration from starting again. The guided tanker is not made kinematic, unlike in the
    // test above.
    EXPECT_FALSE(box("fireZone").enabled());
    EXPECT_FALSE(body("tanker").isKinematic);
    frames(50);
    EXPECT_TRUE(active("t1cam"));
    EXPECT_FALSE(active("driveCam"));
    EXPECT_EQ(t1().x, 3);
    EXPECT_TRUE(animator("tanker").getBool("mainrotarmove"));
    EXPECT_FALSE(vehicle().isScheduled("Tutorial"));
}

TEST_F(ZonesTest, WaterLosesTheTankerOnceAndServesTheHelicopter) {
    startLevel(2, 1);
    moveInto("tanker", "waterZone");
    newLog();
    frames(5);
    EXPECT_EQ(session().GameStatus, "Loose");
    // Entered, then four stays: one loss, and a warning for each later report.
    EXPECT_EQ(count(newLog(), "[warning] Game loose being called multiple times !"), 3);

    startLevel(2, 1);
    // Called directly, so the exit alone is tested: it loses the tanker even though no enter or
    // stay came before.
    vehicle().onTriggerExit(box("waterZone"));
    EXPECT_EQ(session().GameStatus, "Loose");

    startLevel(1, 2);
    t2().x = 7;
    t2().nextMsg = true;
    object("containerDownBtn").setActive(false);
    moveInto("heli", "waterZone");
    frames(2);
    EXPECT_TRUE(active("containerDownBtn"));
    // Arriving over the water turns the rope's collider into a trigger; filling the container
    // makes it solid again.
    EXPECT_TRUE(box("rope").isTrigger);
    EXPECT_FALSE(active("movetowatertxt"));
    EXPECT_EQ(t2().x, 8);
    moveTo("heli", {-200, 0, 0});
    frames(1);
    EXPECT_FALSE(active("containerDownBtn"));
    EXPECT_EQ(session().GameStatus, "");
}

TEST_F(ZonesTest, GatesTurnTheOtherBlockSolidForGood) {
    struct Case {
        int levelNumber;
        const char* entered;
        const char* solid;  // nullptr: nothing changes
    };
    // Entering one gate makes its partner solid, front to back on levels 9 and 10, back to front
    // on 12. The level chooses the block, not the gate's number: on level 9 gateFront10 also makes
    // gateBack9 solid, and on level 11 the same gate changes nothing.
    const Case cases[] = {{9, "gateFront9", "gateBack9"},
                          {10, "gateFront10", "gateBack10"},
                          {12, "gateBack12", "gateFront12"},
                          {11, "gateFront10", nullptr},
                          {9, "gateFront10", "gateBack9"}};
    const char* blocks[] = {"gateFront9", "gateBack9",   "gateFront10",
                            "gateBack10", "gateFront12", "gateBack12"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelNumber) + " " + c.entered);
        startLevel(c.levelNumber, 1);
        moveInto("tanker", c.entered);
        frames(2);
        // Driving out must not turn the block back into a trigger.
        moveTo("tanker", {-200, 0, 0});
        frames(2);
        // All six blocks are looked at, so a wrong one turned solid fails too. The null test on
        // c.solid comes first, because a string must not be compared with a null pointer.
        for (const char* b : blocks)
            EXPECT_EQ(box(b).isTrigger, !(c.solid && std::string(b) == c.solid)) << b;
    }
}

TEST_F(ZonesTest, HospitalParkingStopsTheVehicle) {
    startLevel(2, 1, [&] { finishPointOfFirstObjective("hospitalZone"); });
    moveTo("tanker", position("hospitalZone") + vec3(4.5f, 0, 0));  // no corner test
    frames(3);
    EXPECT_TRUE(body("tanker").isKinematic);
    EXPECT_EQ(session().Objectives, 7);
}

TEST_F(ZonesTest, TheRobotDrowns) {
    startLevel(2, 1);
    newLog();
    moveInto("robot", "drownZone");
    frames(1);
    EXPECT_EQ(session().GameStatus, "Loose");
    EXPECT_TRUE(logged(newLog(), "[info] robot"));
}

TEST_F(ZonesTest, TheHelicopterAtAnAnimalPickPointGivesTheRobotTheControls) {
    startLevel(2, 2, [&] { finishPointOfFirstObjective("pickZone"); });
    object("robotCam").setActive(false);
    moveInto("heli", "pickZone");
    frames(3);
    EXPECT_EQ(session().Objectives, 7);
    EXPECT_EQ(session().animalcolidercounter, 1);
    EXPECT_EQ(Minimap::follow(), &object("robot").transform());
    EXPECT_TRUE(active("robotCam") && active("robotPadkit") && active("robotControl"));
    EXPECT_FALSE(active("driveCam"));
    EXPECT_EQ(body("heli").constraints, Freeze::All);
    EXPECT_TRUE(box("cagedoor").enabled());
    EXPECT_TRUE(active("movetocagetxt"));
}

TEST_F(ZonesTest, TheHelicopterReleasesTheCagedAnimalAtItsDropOff) {
    startLevel(1, 2, [&] { finishPointOfFirstObjective("dropZone"); });
    object("t2m15").setActive(true);
    GameObject& animal = robot().Animalslisttwo[0].get();
    // Puts the animal where the ride in the cage would have left it: under cagepos, with its child
    // 0 off.
    animal.transform().setParent(&object("cagepos").transform());
    animal.transform().child(0).gameObject().setActive(false);
    session().countanimals = 2;
    moveInto("heli", "dropZone");
    frames(3);
    EXPECT_EQ(session().Objectives, 7);
    EXPECT_EQ(session().countanimals, 1);
    EXPECT_TRUE(animal.transform().child(0).gameObject().activeSelf());
    EXPECT_NEAR(animal.transform().position().x, position("dropAt").x, 1e-3);
    EXPECT_NEAR(animal.transform().position().z, position("dropAt").z, 1e-3);
    EXPECT_EQ(animal.transform().parent(), nullptr);
    EXPECT_TRUE(animal.getComponent<NavAgent>()->enabled());
    EXPECT_EQ(animal.getComponents<RigidBody>().size(), 2u);
    EXPECT_FALSE(animal.getComponent<BoxCollider>()->isTrigger);
    EXPECT_EQ(animal.getComponent<Animator>()->firedTriggers(), List<std::string>{"walk"});
    EXPECT_TRUE(animator("cagedoor").getBool("cagedooropen"));
    EXPECT_FALSE(active("t2m15"));
    EXPECT_FALSE(marked("dropZone"));
    // With the first 3 steps this makes 3.06 s. The animal is switched off, the two door flags
    // swap, and the helicopter gets its camera and controls back.
    frames(150);  // 3 s later the drop-off ends
    EXPECT_FALSE(animal.activeSelf());
    // Read with activeSelf, so the child must be switched off itself and not merely hidden by its
    // inactive parent.
    EXPECT_FALSE(animal.transform().child(0).gameObject().activeSelf());
    EXPECT_TRUE(animator("cagedoor").getBool("cagedoorclose"));
    EXPECT_FALSE(animator("cagedoor").getBool("cagedooropen"));
    EXPECT_TRUE(active("driveCam") && active("heliPadkits") && active("tankerDrive"));
}

TEST_F(ZonesTest, TheCageGoesDownInStepsOfTwo) {
    startLevel(2, 1);
    newLog();
    invokeMethod(vehicle(), "CageDown");
    // Ten steps, 0.2 s, see three passes of the routine; both the height and the number of log
    // lines are checked, so a change of pace or of step size fails.
    frames(10);
    EXPECT_NEAR(position("cage").y, -1, 1e-4);
    EXPECT_EQ(count(newLog(), "[info] coroutine called"), 3);
}

TEST_F(ZonesTest, TheRopeTakesTheSackHalfASecondAfterItIsLowered) {
    startLevel(2, 2);
    object("animalRope").setActive(false);
    vehicle().Ropedown();
    EXPECT_TRUE(active("animalRope"));
    // 24 steps are 0.48 s and 26 are 0.52 s: the sack must not be taken before the half second is
    // over.
    frames(24);
    EXPECT_FALSE(session().animalrope);
    frames(2);
    EXPECT_TRUE(session().animalrope);
    EXPECT_EQ(object("bori").transform().parent(), &object("ropeEnd").transform());
    expectNear(position("bori"), position("ropeEnd"));
}

}  // namespace
}  // namespace rescue::firebrigadetest
