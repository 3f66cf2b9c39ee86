// The helicopter's cage volumes and the ambulance cut scene, in the fire-brigade level fixture.
#include "rescue/cage.h"

#include <algorithm>

#include "../firebrigade/firebrigade_fixture.h"
#include "platform/navigation.h"
#include "platform/vehicles.h"
#include "rescue/ambulance_cut.h"

namespace rescue::firebrigadetest {
namespace {

// Drives trigger behaviours by placing tagged objects inside their volumes, running a few frames
// and reading back what changed in the level. Apart from the show-and-hide test, each test builds
// its volume with volume() at a spot of its own on the z axis, then moves an animal, the robot or
// a car there. The level's objects are found by id and shared by the helpers, so a test first sets
// them to the opposite of the result it expects; otherwise a check could pass without the
// behaviour having run.
class CageTest : public FireBrigadeTest {
  protected:
    // A trigger volume at `at` carrying behaviour T.
    template <class T>
    T& volume(const std::string& name, vec3 at) {
        GameObject& v = createObject(name);
        v.transform().setPosition(at);
        auto& box = v.addComponent<BoxCollider>();
        // The size is the full edge length, so the volume reaches 2 units each way from its
        // centre: at z = -300 it spans -302 to -298.
        box.size = vec3(4);
        box.isTrigger = true;
        return v.addComponent<T>();
    }
    AnimalInside& cage() {
        GameObject& seat = createObject("Seat");
        // The seat is off the volume's centre and turned by 90 degrees, so an animal that takes
        // the seat's pose can be told from one that stayed where it was put.
        seat.transform().setPosition({1, 2, -299});
        seat.transform().setEulerAngles({0, 90, 0});
        AnimalInside& inside = volume<AnimalInside>("Cage", {0, 0, -300});
        inside.animalposincage = &seat;
        return inside;
    }
    bool fired(const std::string& id, const std::string& trigger) {
        const auto& t = animator(id).firedTriggers();
        return std::find(t.begin(), t.end(), trigger) != t.end();
    }
    std::string parentName(const std::string& id) {
        Transform* p = object(id).transform().parent();
        // An object without a parent gives "", which the tests use to mean not caged.
        return p ? p->name() : "";
    }
};

TEST_F(CageTest, CageLocksOneAnimalInAndGivesTheHelicopterBack) {
    startLevel(1, 2);  // the helicopter's guided level: PlayerActive froze it at start
    // The frozen start is a precondition: without it the freed constraints checked below would
    // prove nothing.
    ASSERT_EQ(body("heli").constraints, Freeze::All);
    AnimalInside& inside = cage();
    // These are the states the capture has to reverse: trigger on, door open, driving objects
    // hidden and t2m14 shown in place of t2m15.
    box("animalTrigger").setEnabled(true);
    animator("cagedoor").setBool("cagedooropen", true);
    for (const char* id : {"tankerDrive", "heliPadkits", "driveCam", "t2m15"})
        object(id).setActive(false);
    object("t2m14").setActive(true);
    moveTo("animalA", {0, 0, -300});
    frames(2);

    EXPECT_EQ(parentName("animalA"), "Seat");
    expectNear(position("animalA"), {1, 2, -299});
    EXPECT_LT(angleBetween(object("animalA").transform().rotation(), eulerToQuat(vec3(0, 90, 0))),
              1e-3f);
    // The body is gone altogether, while the agent and the collider are still there but disabled.
    EXPECT_EQ(object("animalA").getComponent<RigidBody>(), nullptr);
    EXPECT_FALSE(object("animalA").getComponent<NavAgent>()->enabled());
    EXPECT_FALSE(box("animalA").enabled());
    EXPECT_TRUE(fired("animalA", "nowalk"));
    EXPECT_FALSE(active("animalABody"));
    EXPECT_FALSE(box("animalTrigger").enabled());
    for (const char* id : {"tankerDrive", "heliPadkits", "driveCam"}) EXPECT_TRUE(active(id)) << id;
    EXPECT_EQ(Minimap::follow(), &object("heli").transform());
    // Free to fly and turn; the other rotation freezes stay.
    EXPECT_EQ(body("heli").constraints, Freeze::RotationX | Freeze::RotationZ);
    EXPECT_TRUE(animator("cagedoor").getBool("cagedoorclose"));
    EXPECT_FALSE(animator("cagedoor").getBool("cagedooropen"));
    EXPECT_FALSE(inside.gameObject().getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(active("t2m14"));
    EXPECT_TRUE(active("t2m15"));

    // A second animal is not taken: the cage's collider is off.
    moveTo("animalB", {0, 0, -300});
    frames(3);
    EXPECT_EQ(parentName("animalB"), "");
    EXPECT_NE(object("animalB").getComponent<RigidBody>(), nullptr);
    EXPECT_FALSE(fired("animalB", "nowalk"));
}

TEST_F(CageTest, TwoAnimalsArrivingTogetherCageOnlyTheFirst) {
    startLevel(2, 2);
    cage();
    moveTo("animalA", {0, 0, -300});
    // Half a unit from the centre is well within the volume's 2, so both animals are inside before
    // the first frame runs. The cage has to refuse the second even though its collider was still
    // on when both arrived.
    moveTo("animalB", {0.5f, 0, -300});
    frames(2);
    EXPECT_EQ(parentName("animalA"), "Seat");
    EXPECT_EQ(parentName("animalB"), "");
    EXPECT_FALSE(fired("animalB", "nowalk"));
}

TEST_F(CageTest, AnimalComingInFrontOfTheCageHeadsForTheDoor) {
    startLevel(2, 2);
    GameObject& ground = createObject("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, level with the animal and
    // the door. It reaches 15 units each way, z from -415 to -385, which covers both the volume at
    // -400 and the door at -392.
    ground.transform().setPosition({0, -0.5f, -400});
    ground.addComponent<BoxCollider>().size = {30, 1, 30};
    ground.addComponent<NavSurface>().buildNavMesh();
    moveTo("cagedoor", {0, 0, -392});
    auto& coming = volume<Animalcoming>("Front", {0, 0, -400});
    coming.cagedoor = &object("cagedoor");
    object("animalCMark").setActive(false);
    object("robotCam").setActive(true);
    moveTo("animalC", {0, 0, -400});
    frames(2);
    const vec3 goal = object("animalC").getComponent<NavAgent>()->destination();
    // Just x and z are compared with the door's place; the height of the goal is left open.
    EXPECT_NEAR(goal.x, 0, 0.1f);
    EXPECT_NEAR(goal.z, -392, 0.1f);
    EXPECT_TRUE(fired("animalC", "walk"));
    EXPECT_TRUE(active("animalCMark"));
    EXPECT_FALSE(active("robotCam"));
    EXPECT_FALSE(marked("animalC"));
}

TEST_F(CageTest, OtherTagsInTheCageVolumesChangeNothing) {
    startLevel(2, 2);
    AnimalInside& inside = cage();
    volume<Animalcoming>("Front", {0, 0, -400}).cagedoor = &object("cagedoor");
    object("robotCam").setActive(true);
    // Saved rather than spelled out, as the test needs the constraints to stay unchanged, whatever
    // the level start set.
    const int constraints = body("heli").constraints;
    // The robot visits the cage volume first and the one in front of it second, with frames in
    // between for each to react.
    for (vec3 at : {vec3(0, 0, -300), vec3(0, 0, -400)}) {
        moveTo("robot", at);
        frames(3);
    }
    EXPECT_TRUE(inside.gameObject().getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(body("heli").constraints, constraints);
    EXPECT_TRUE(active("robotCam"));
    EXPECT_EQ(parentName("robot"), "");
}

TEST_F(CageTest, AnimalCageHidesTheWaterCageEachTimeItIsShown) {
    startLevel(2, 2);
    GameObject& water = createObject("WaterCage");
    GameObject& holder = createObject("AnimalCage");
    // Hidden before the behaviour is added, so that adding it does not yet hide the water cage;
    // the next check confirms this.
    holder.setActive(false);
    holder.addComponent<cage_animal>().water_cage = &water;
    EXPECT_TRUE(water.activeSelf());
    holder.setActive(true);
    EXPECT_FALSE(water.activeSelf());
    // Shown again by hand to prove two things: hiding the holder leaves the water cage alone, and
    // the second showing hides it again, so the effect is not limited to the first time.
    water.setActive(true);
    holder.setActive(false);
    EXPECT_TRUE(water.activeSelf());
    holder.setActive(true);
    EXPECT_FALSE(water.activeSelf());
}

TEST_F(CageTest, AmbulanceEndsTheCutSceneOnce) {
    startLevel(2, 1);
    GameObject& stop = createObject("Stop");
    stop.addComponent<BoxCollider>().isTrigger = true;
    auto& cut = volume<Collider_Cut_ambulance>("CutEnd", {0, 0, -500});
    cut.cam_cut = &object("cutSceneCam");
    cut.drv_controls = &object("helicontrols");
    cut.drv_cam = &object("driveCam");
    cut.robot_cam = &object("robotCam");
    cut.robot_control = &object("robotControl");
    cut.ambulance_tag = &stop;
    // Puts a new car with the given tag at the centre of the cut volume. Being kinematic it does
    // not fall or get pushed out, so earlier cars are still there when the next one arrives.
    auto arrive = [&](const std::string& name, const std::string& tag) {
        GameObject& car = createObject(name);
        car.setTag(tag);
        car.addComponent<BoxCollider>();
        car.addComponent<RigidBody>().isKinematic = true;
        car.transform().setPosition({0, 0, -500});
        frames(2);
    };
    CarController& tanker = *object("tanker").getComponent<CarController>();
    // Starts the tanker stopped and without control, so finding both flags true later shows that
    // the end of the cut scene set them.
    tanker.engineRunning = tanker.controlEnabled = false;
    for (const char* id : {"cutSceneCam", "robotCam", "robotControl", "tankerDrive"})
        object(id).setActive(true);
    for (const char* id : {"driveCam", "helicontrols"}) object(id).setActive(false);

    // The wrong tag comes first, while the volume is still active and could react to it.
    arrive("Bus", "bus");
    EXPECT_TRUE(cut.gameObject().activeSelf()) << "only the ambulance ends it";
    EXPECT_TRUE(active("cutSceneCam"));

    arrive("Ambulance", "ambulance");
    EXPECT_FALSE(stop.getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(cut.gameObject().activeSelf());
    EXPECT_TRUE(tanker.engineRunning && tanker.controlEnabled);
    for (const char* id : {"cutSceneCam", "robotCam", "robotControl", "tankerDrive"})
        EXPECT_FALSE(active(id)) << id;
    for (const char* id : {"driveCam", "helicontrols"}) EXPECT_TRUE(active(id)) << id;

    // Switched off by hand as a probe: if the ending ran again it would switch the camera back on.
    // The volume's own object is already inactive by now.
    object("driveCam").setActive(false);
    arrive("Ambulance2", "ambulance");
    EXPECT_FALSE(active("driveCam")) << "a second ambulance changes nothing";
}

}  // namespace
}  // namespace rescue::firebrigadetest
