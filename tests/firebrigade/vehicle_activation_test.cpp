// The robot's missions: level start, boarding, pickup and delivery, the patient's cut scene, the
// cage door, leaving the vehicle's trigger and the helicopter's rope task.
#include "firebrigade_fixture.h"
#include "platform/navigation.h"

namespace rescue::firebrigadetest {
namespace {

// Most checks here read the shared session, the scene or the log after the robot has been moved
// into a trigger volume and some physics steps of 0.02 s have run. Objectives counts down: a level
// starts at 8 and a report takes off one, so 7 means exactly one report, even after several steps
// in the volume. Values are often put in the wrong state first, so that a check passes only if the
// behaviour wrote them.
class VehicleActivationTest : public FireBrigadeTest {
  protected:
    // Needs a level that has released animals; on level 7 the list stays empty and no index is
    // valid.
    GameObject& spawned(int i) { return robot().Animalslisttwo[i].get(); }
    // For an animal, child 1 goes off at pickup and comes on when the animal becomes reachable;
    // child 0 comes on at delivery.
    GameObject& childOf(const std::string& id, int i) {
        return object(id).transform().child(i).gameObject();
    }
};

TEST_F(VehicleActivationTest, LevelStartChoosesTheGuidedLevelAndTheVehicleModel) {
    struct Case {
        int levelNumber, player;
        bool guided, guided2;
    };
    // Only level 1 is guided, and the player's choice decides which of the two flags is set: 1
    // sets gametutorial, 2 sets gametutorial2.
    for (const Case& c : {Case{1, 1, true, false}, Case{1, 2, false, true},
                          Case{2, 1, false, false}, Case{2, 2, false, false}}) {
        SCOPED_TRACE(std::to_string(c.levelNumber) + " " + std::to_string(c.player));
        // Both flags start as the opposite of the expected value, so a level start that left
        // either alone would fail.
        session().gametutorial = !c.guided;  // what another level left
        session().gametutorial2 = !c.guided2;
        session().animalpick = false;
        session().animalcolidercounter = 4;
        session().animalrope = true;  // the rope and the water of the last level
        session().waterfillcounter = 1;
        startLevel(c.levelNumber, c.player);
        EXPECT_EQ(session().gametutorial, c.guided);
        EXPECT_EQ(session().gametutorial2, c.guided2);
        EXPECT_TRUE(session().animalpick);
        EXPECT_EQ(session().animalcolidercounter, 0);
        EXPECT_FALSE(session().animalrope);
        EXPECT_EQ(session().waterfillcounter, 0);
        // Only the tanker on its guided level keeps its animator enabled; the helicopter's is off
        // even on level 1, since guided is false for player 2.
        EXPECT_EQ(animator(c.player == 1 ? "tanker" : "heli").enabled(), c.guided);
        EXPECT_EQ(active("tankerLook"), c.player == 1);
        EXPECT_EQ(active("heliLook"), c.player == 2);
        EXPECT_EQ(session().countanimals, 2);
        EXPECT_EQ(session().Countfire, 3);
        EXPECT_EQ(Minimap::follow(), &object("robot").transform());
        EXPECT_TRUE(active("padkitcanvas") && active("vaControl") && active("robotCam"));
        EXPECT_FALSE(active("tankerDrive") || active("vaPadkit") || active("driveCam"));
    }
}

TEST_F(VehicleActivationTest, AVehicleListGivesEachChoiceItsOwnControlsCameraAndDoor) {
    auto car = [&](const char* body, const char* anim, const char* control, const char* padkit,
                   const char* cam, const char* door) {
        PlayerCar c;
        c.obj = &object(body);
        c.objanim = &object(anim);
        c.control = &object(control);
        c.padkit = &object(padkit);
        c.cam = &object(cam);
        c.doorcam = &object(door);
        return c;
    };
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        const bool heli = player == 2;
        startLevel(2, player, [&] {
            // The single vehicle is the tanker in both rounds, so the helicopter of player 2 can
            // only come from the list, whose choice ends up in p2.
            robot().p2 =
                car("tanker", "tankerModel", "tankerDrive", "vaPadkit", "driveCam", "doorCam");
            robot().p2ByVehicle = {
                car("tanker", "tankerModel", "tankerDrive", "vaPadkit", "driveCam", "doorCam"),
                car("heli", "heliModel", "helicontrols", "helipadkit", "helicoptercam", "ropeCam")};
            // Switched on beforehand to show that level start turns off the chosen vehicle's
            // controls and leaves the other's: with the tanker chosen, helicontrols stays active.
            for (const char* id : {"helicontrols", "helipadkit", "helicoptercam", "ropeCam"})
                object(id).setActive(true);
        });
        EXPECT_EQ(robot().p2.obj.tryGet(), &object(heli ? "heli" : "tanker"));
        // The chosen vehicle's controls wait for boarding; the other's are left alone.
        EXPECT_FALSE(active(heli ? "helicontrols" : "tankerDrive"));
        EXPECT_FALSE(active(heli ? "helicoptercam" : "driveCam"));
        EXPECT_EQ(active("helicontrols"), !heli);
        object("doorCam").setActive(false);
        object("ropeCam").setActive(false);
        moveInto("robot", "startZone");
        frames(2);
        EXPECT_EQ(active("ropeCam"), heli);
        EXPECT_EQ(active("doorCam"), !heli);
        EXPECT_TRUE(animator(heli ? "heliModel" : "tankerModel").getBool("DoorOpen"));
        frames(126);  // past 2.5 s
        EXPECT_EQ(Minimap::follow(), &object(heli ? "heli" : "tanker").transform());
        EXPECT_TRUE(active(heli ? "helipadkit" : "vaPadkit"));
        EXPECT_TRUE(active(heli ? "helicoptercam" : "driveCam"));
    }
}

TEST_F(VehicleActivationTest,
       TheFirstGroupTakesRandomTemplatesAndRemovesThoseStandingAtEachPosition) {
    startLevel(2, 1, [&] { levelRecord().animalsspawnpoint[0].AnimalActivepos = 3; });
    auto& va = robot();
    ASSERT_EQ(va.Animalslisttwo.count(), 3);
    ASSERT_EQ(va.Animals.count(), 9);
    EXPECT_EQ(va.Animals[0].object.tryGet(), &object("animalD"));
    EXPECT_EQ(va.Animals[8].object.tryGet(), &object("animalL"));
    const char* at[] = {"animalAt2", "animalAt1", "animalAt0"};
    // Each pick draws from the first nine entries of the list as it stands.
    const char* allowed[] = {"ABCDEFGHI", "ABDEFGHIJ", "ADEFGHIJK"};
    // With templates A to L, the draw for animalAt2 takes one of A to I, then C, which stands
    // there, leaves the list. The draw for animalAt1 sees A, B and D to J, then B leaves; the
    // third sees A and D to K, then A leaves. D to L remain, the nine entries checked above. A
    // drawn template stays in the list, so the same letter may come twice.
    for (int i = 0; i < 3; ++i) {
        expectNear(spawned(i).transform().position(), position(at[i]));
        const std::string name = spawned(i).name();
        ASSERT_EQ(name.rfind("Animal", 0), 0u) << name;
        EXPECT_NE(std::string(allowed[i]).find(name.back()), std::string::npos) << i << name;
    }
}

// With nothing spawned no template is removed either, so all 12 stay, while the count of animals
// to rescue is still set.
TEST_F(VehicleActivationTest, LevelSevenReleasesNoAnimalsButCountsThem) {
    startLevel(7, 1);
    EXPECT_TRUE(robot().Animalslisttwo.empty());
    EXPECT_EQ(robot().Animals.count(), 12);
    EXPECT_EQ(session().countanimals, 2);
}

TEST_F(VehicleActivationTest, BoardingReportsOnceThenTheVehicleTakesOverAndTheFiresBurn) {
    for (int levelNumber : {2, 8}) {
        SCOPED_TRACE(levelNumber);
        startLevel(levelNumber, 1);
        object("doorCam").setActive(false);
        moveInto("robot", "startZone");
        frames(2);
        EXPECT_EQ(session().Objectives, 7);
        EXPECT_FALSE(object("startZone").activeSelf());  // the next objective took over
        EXPECT_TRUE(active("doorCam"));
        EXPECT_FALSE(active("robotCam"));
        EXPECT_TRUE(animator("doorAnim").enabled());
        EXPECT_TRUE(animator("tankerModel").getBool("DoorOpen"));
        EXPECT_FALSE(active("vaControl") || active("padkitcanvas"));
        EXPECT_FALSE(marked("startZone"));
        EXPECT_TRUE(fires().empty());
        // newLog() returns the lines since its last call and forgets them, so a bare call like
        // this drops what came before.
        newLog();
        // The first 2 steps and these 98 make 2.00 s, just short of the change, which is counted
        // from the step that noticed the robot; 4 more bring it.
        frames(98);
        EXPECT_NEAR(position("robot").y, 0, 1e-4);
        frames(4);  // 2 s after boarding
        // Boarding takes the robot out of view by moving it 20 units down; the patient test looks
        // for the same depth.
        EXPECT_NEAR(position("robot").y, -20, 1e-4);
        EXPECT_TRUE(animator("tankerModel").getBool("DoorClose"));
        EXPECT_FALSE(animator("tankerModel").getBool("DoorOpen"));
        EXPECT_EQ(Minimap::follow(), &object("tanker").transform());
        EXPECT_TRUE(active("vaPadkit") && active("tankerDrive"));
        EXPECT_EQ(active("path1"), levelNumber == 2);
        EXPECT_EQ(fires().size(), 3u);
        EXPECT_TRUE(logged(newLog(), "[info] FireActivePoint index :0"));
        EXPECT_TRUE(active("doorCam"));
        frames(26);  // 2.5 s
        EXPECT_FALSE(active("doorCam"));
        EXPECT_TRUE(active("driveCam"));
    }
}

TEST_F(VehicleActivationTest, BoardingTheGuidedHelicopterStartsItsDemonstration) {
    startLevel(1, 2);
    object("tutorialcam").setActive(false);
    moveInto("robot", "startZone");
    frames(128);
    EXPECT_TRUE(object("waterpoolCol").getComponent<MinimapMarker>()->enabled());
    EXPECT_TRUE(active("tutorialcam"));
    EXPECT_FALSE(active("driveCam"));
    EXPECT_FALSE(active("movetowatertxt") && active("vaPadkit"));
    EXPECT_EQ(t2().x, 2);
    EXPECT_TRUE(animator("heliModel").getBool("heliup"));
}

TEST_F(VehicleActivationTest, PickingUpAndDeliveringAnAnimal) {
    // With 2 left a delivery leaves 1 and the robot goes on; with 1 left it leaves 0 and nothing
    // follows.
    for (int left : {2, 1}) {
        SCOPED_TRACE(left);
        startLevel(2, 1);
        session().countanimals = left;
        GameObject& carried = object("animalZone");
        moveInto("robot", "animalZone");
        frames(3);
        EXPECT_EQ(session().Objectives, 7);  // once: the hands are full now
        EXPECT_FALSE(session().animalpick);
        // A carried animal hangs under the carry point. Its body is removed and its collider and
        // agent are disabled, so that it follows the parent alone.
        EXPECT_EQ(carried.transform().parent(), &object("carry").transform());
        expectNear(carried.transform().position(), position("carry"));
        EXPECT_FALSE(childOf("animalZone", 1).activeSelf());
        EXPECT_EQ(carried.getComponent<RigidBody>(), nullptr);
        EXPECT_FALSE(box("animalZone").enabled());
        EXPECT_FALSE(carried.getComponent<NavAgent>()->enabled());
        EXPECT_FALSE(marked("animalZone"));

        // Off by hand, so the delivery must be what turns on the carried animal's child 0 and the
        // first spawned animal's collider.
        childOf("animalZone", 0).setActive(false);
        spawned(0).getComponent<BoxCollider>()->setEnabled(false);
        newLog();
        moveInto("robot", "lastZone");
        frames(3);
        EXPECT_EQ(session().Objectives, 6);
        EXPECT_TRUE(session().animalpick);
        EXPECT_EQ(session().animalcolidercounter, 1);
        EXPECT_EQ(session().countanimals, left - 1);
        EXPECT_EQ(carried.transform().parent(), nullptr);
        EXPECT_NEAR(carried.transform().position().x, position("dropAt").x, 1e-3);
        EXPECT_TRUE(childOf("animalZone", 0).activeSelf());
        EXPECT_NE(carried.getComponent<RigidBody>(), nullptr);
        EXPECT_TRUE(carried.getComponent<NavAgent>()->enabled());
        EXPECT_EQ(animator("animalZone").firedTriggers(), List<std::string>{"walk"});
        EXPECT_TRUE(spawned(0).getComponent<BoxCollider>()->enabled());
        EXPECT_FALSE(marked("lastZone"));
        const auto log = newLog();
        EXPECT_TRUE(logged(log, "[info] task Compelet"));
        EXPECT_TRUE(logged(log, "[info] Count Animal is :" + std::to_string(left - 1)));
        EXPECT_FALSE(active("robotCam"));

        // The counter is now 1, so spawned(1) is the next animal; it is made unreachable here to
        // see the release 3 s after the delivery turn it on.
        spawned(1).getComponent<BoxCollider>()->setEnabled(false);
        frames(150);  // 3 s after the delivery
        // For left = 2 the count is 1, so the robot's camera and the next animal come back; for
        // left = 1 it is 0 and both stay off.
        EXPECT_EQ(active("robotCam"), left > 1);
        EXPECT_EQ(spawned(1).getComponent<BoxCollider>()->enabled(), left > 1);
        if (left > 1) {
            EXPECT_TRUE(spawned(1).transform().child(1).gameObject().activeSelf());
            EXPECT_TRUE(logged(newLog(), "[info] calling function here"));
        }
    }
}

TEST_F(VehicleActivationTest, APatientPickupStartsTheAmbulanceCutScene) {
    startLevel(2, 1);
    object("cutScene").setActive(false);
    object("cutSceneCam").setActive(false);
    moveInto("robot", "patientZone");
    frames(2);
    EXPECT_EQ(session().Objectives, 7);
    EXPECT_EQ(Minimap::follow(), &object("ambulance").transform());
    EXPECT_EQ(object("patientZone").transform().parent(), &object("carry").transform());
    // 2 + 23 = 25 steps are 0.50 s, still too early because the delay runs from the pickup within
    // them; 3 more pass it.
    frames(23);
    EXPECT_FALSE(active("cutScene"));
    frames(3);  // 0.5 s after the pickup
    EXPECT_NEAR(position("robot").y, -20, 1e-4);
    EXPECT_TRUE(active("cutScene") && active("cutSceneCam"));
    EXPECT_TRUE(marked("ambulance"));
    // Still 7: the cut scene adds no report of its own to the pickup's.
    EXPECT_EQ(session().Objectives, 7);
}

TEST_F(VehicleActivationTest, WithTheHelicopterTheRobotNeitherCarriesNorReportsLeaving) {
    startLevel(2, 2);
    moveInto("robot", "animalZone");
    frames(3);
    moveInto("robot", "playerZone");
    frames(3);
    moveTo("robot", {-100, 0, 0});
    frames(3);
    EXPECT_TRUE(session().animalpick);
    EXPECT_EQ(object("animalZone").transform().parent(), nullptr);
    EXPECT_EQ(session().Objectives, 8);
}

TEST_F(VehicleActivationTest, LeavingThePlayerActiveVolumeReportsOnTheNextStep) {
    startLevel(2, 1);
    // Collider, child 1 and marker belong together when an animal becomes reachable; all three are
    // off so that the exit must turn them on.
    spawned(0).getComponent<BoxCollider>()->setEnabled(false);
    spawned(0).transform().child(1).gameObject().setActive(false);
    spawned(0).getComponent<MinimapMarker>()->setEnabled(false);
    moveInto("robot", "playerZone");
    frames(2);
    moveTo("robot", {-100, 0, 0});
    newLog();
    frames(1);  // the exit
    EXPECT_TRUE(session().robotactive);
    EXPECT_EQ(session().Objectives, 8);
    EXPECT_EQ(newLog(), (std::vector<std::string>{"[info] 0", "[info] 0", "[info] i m here"}));
    EXPECT_TRUE(spawned(0).getComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(spawned(0).transform().child(1).gameObject().activeSelf());
    EXPECT_TRUE(spawned(0).getComponent<MinimapMarker>()->enabled());
    // Leaving works in two steps: the exit raises robotactive, and the next step clears the flag
    // and reports. Clearing it with the report makes one exit count once: 8 becomes 7.
    frames(1);
    EXPECT_FALSE(session().robotactive);
    EXPECT_EQ(session().Objectives, 7);
    EXPECT_TRUE(logged(newLog(), "[info] Here Robot is Active and Disabled!!!!"));
}

TEST_F(VehicleActivationTest, TheCageDoorOpensAndTheCurrentAnimalBecomesReachable) {
    startLevel(2, 2);
    spawned(0).getComponent<BoxCollider>()->setEnabled(false);
    object("movetocagetxt").setActive(true);
    moveInto("robot", "cageDoorZone");
    frames(1);
    EXPECT_FALSE(active("padkitcanvas") || active("vaControl") || active("movetocagetxt"));
    EXPECT_TRUE(animator("cagedoor").getBool("cagedooropen"));
    EXPECT_FALSE(animator("cagedoor").getBool("cagedoorclose"));
    // The door and the hidden controls were due in the first step; the minimap, the cage trigger
    // and the current animal are looked at after 52 steps, 1.04 s.
    frames(51);
    EXPECT_EQ(Minimap::follow(), &object("heli").transform());
    EXPECT_TRUE(box("animalTrigger").enabled());
    EXPECT_TRUE(spawned(0).getComponent<BoxCollider>()->enabled());
}

TEST_F(VehicleActivationTest, TheRopeTaskAtTheLastFinishPointReportsOneObjective) {
    startLevel(2, 2);
    session().animalrope = true;
    object("ropebtn").setActive(false);
    moveInto("robot", "lastZone");
    // Were each stay to report, 300 steps would take many objectives instead of one.
    frames(300);  // the robot stays: 6 s of stays
    EXPECT_EQ(session().Objectives, 7);
    EXPECT_TRUE(active("ropebtn") && active("vaPadkit") && active("tankerDrive") &&
                active("driveCam"));
    EXPECT_FALSE(active("robotCam"));
}

TEST_F(VehicleActivationTest, TheRopeOfTheLastLevelDoesNotReportInTheNext) {
    // Unlike in the test above, the flag is set before the start, which must clear it; the same
    // stay in lastZone then leaves the count at 8, though ropebtn is active.
    session().animalrope = true;  // left by the level before, within the run
    startLevel(2, 2);
    moveInto("robot", "lastZone");
    frames(150);
    EXPECT_EQ(session().Objectives, 8);
    EXPECT_TRUE(active("ropebtn"));
}

TEST_F(VehicleActivationTest, SceneBoundOperations) {
    startLevel(1, 1);
    auto& va = robot();
    va.VehicleActiveOnLast();
    auto& group = *object("robotControls").getComponent<ControlGroup>();
    // Invisible is not enough: a group at alpha 0 could still take touches, so the two switches
    // must be off as well.
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(group.interactable || group.blocksTouches);
    EXPECT_FALSE(active("padkitcanvas") || active("vaControl"));
    va.OnTurorialJoystik();
    EXPECT_EQ(t1().x, 2);
    newLog();
    va.RobotWalk();
    EXPECT_TRUE(object("robotWalkSound").getComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(newLog(), std::vector<std::string>{"[info] walking"});
    va.NoRobotWalk();
    EXPECT_FALSE(object("robotWalkSound").getComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace rescue::firebrigadetest
