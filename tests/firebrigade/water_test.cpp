// Water for the fire-brigade vehicles: spraying, the helicopter's fill cycle and the empty
// container, the pump and its arm, and the stop triggers.
#include "firebrigade/stop_triggers.h"
#include "firebrigade/water_filling.h"
#include "firebrigade_fixture.h"

namespace rescue::firebrigadetest {
namespace {

// The tests watch two separate records of the water: the z scale of the water object, 1 for full
// and 0 for empty, and session().waterfillcounter, which decides whether the helicopter may spray.
// The fill button sets both, and the slider with them; spraying lowers the level and clears the
// counter once the level reaches 0. The tanker sprays without touching the level.
class WaterTest : public FireBrigadeTest {
  protected:
    float level() { return object("water").transform().localScale().z; }
    float slider() { return object("waterSlider").getComponent<Slider>()->value(); }
    // Moves the level alone; slider and waterfillcounter keep their values, so a test that wants a
    // container ready to spray must fill it or set the counter too.
    void setLevel(float z) { object("water").transform().setLocalScale({1, 1, z}); }
};

TEST_F(WaterTest, TheTankerSpraysWithoutUsingWater) {
    startLevel(2, 1);
    object("heli").setActive(true);  // its container must stay untouched
    setLevel(0.5f);
    newLog();
    vehicle().WaterEffect();
    EXPECT_EQ(newLog(), std::vector<std::string>{"[info] Current player is:1"});
    EXPECT_TRUE(active("jet"));
    EXPECT_TRUE(active("watercam"));
    EXPECT_FALSE(active("driveCam"));
    EXPECT_FALSE(active("dRVcam"));
    EXPECT_EQ(level(), 0.5f);
    EXPECT_EQ(slider(), 0);
    vehicle().NoWaterEffect();
    EXPECT_FALSE(active("jet"));
}

TEST_F(WaterTest, AnUnfilledContainerCannotSpray) {
    startLevel(2, 2);
    setLevel(1);
    // A full level with a zero counter: the counter alone forbids the spray, and nothing is
    // logged.
    session().waterfillcounter = 0;
    newLog();
    vehicle().WaterEffect();
    EXPECT_EQ(level(), 1);
    EXPECT_FALSE(active("jet"));
    EXPECT_TRUE(newLog().empty());
}

TEST_F(WaterTest, SprayingEmptiesTheContainerAndTheResetSendsThePlayerBack) {
    struct Case {
        float step;
        int sprays;  // the last of them empties the container
    };
    // With 0.03 the first 33 sprays leave 1 - 0.99 = 0.01 and the 34th would reach -0.02, so the
    // level must be held at 0. With 0.25 the fourth spray lands on 0 exactly. Both ways must count
    // as empty.
    for (const Case& c : {Case{0.03f, 34}, Case{0.25f, 4}}) {
        SCOPED_TRACE(c.step);
        startLevel(2, 2);
        PlayerActive& heli = vehicle();
        heli.z = c.step;
        heli.OnWaterFillBtn();
        EXPECT_EQ(level(), 1);
        EXPECT_EQ(slider(), 1);
        EXPECT_EQ(session().waterfillcounter, 1);
        object("cannonPanel").setActive(true);
        object("waterfillcall").setActive(false);
        Minimap::hideMarker(object("waterpool"));
        for (int i = 1; i < c.sprays; ++i) heli.WaterEffect();
        EXPECT_GT(level(), 0);
        EXPECT_EQ(session().waterfillcounter, 1);
        EXPECT_FALSE(active("waterfillcall"));
        // Starts two moves without releasing them; the spray that empties the container must clear
        // both flags itself.
        heli.OnpointerDown_is_MoveLeft();
        heli.OnPointerDown_is_Down();
        newLog();
        heli.WaterEffect();
        EXPECT_EQ(level(), 0);  // exactly empty, not below
        EXPECT_EQ(session().waterfillcounter, 0);
        EXPECT_EQ(newLog(), (std::vector<std::string>{
                                "[info] water_cam true here", "[info] Current player is: 2 ",
                                "[info] Current player is: 3 ", "[info] water Camera tru here"}));
        EXPECT_TRUE(active("waterfillcall"));
        EXPECT_TRUE(marked("waterpool"));
        EXPECT_FALSE(active("cannonPanel"));
        EXPECT_FALSE(active("jet"));
        EXPECT_FALSE(active("watercam"));
        EXPECT_TRUE(active("dRVcam"));
        EXPECT_TRUE(active("driveCam"));
        EXPECT_FALSE(heli.is_MainRotarMove_left || heli.is_CylinderDownmove);
        // Refilled, the container sprays again.
        heli.OnWaterFillBtn();
        heli.WaterEffect();
        EXPECT_NEAR(level(), 1 - c.step, 1e-6);
    }
}

TEST_F(WaterTest, TheFillCycleWithItsDelaysAndGuidedSteps) {
    for (int levelNumber : {1, 2}) {
        SCOPED_TRACE(levelNumber);
        startLevel(levelNumber, 2);
        PlayerActive& heli = vehicle();
        const bool guided = levelNumber == 1;
        // Both are on at first, and only the guided level hides them: lowering the container takes
        // away t2m7 and filling it takes away t2m8.
        for (int k : {7, 8}) object("t2m" + std::to_string(k)).setActive(true);
        object("containerDownBtn").setActive(true);
        heli.OnWaterContainerDownBtn();
        EXPECT_TRUE(active("ropeCam"));
        EXPECT_FALSE(active("driveCam"));
        EXPECT_TRUE(active("rope"));
        EXPECT_TRUE(animator("rope").getBool("watercondown"));
        EXPECT_FALSE(active("containerDownBtn"));
        EXPECT_FALSE(box("waterfilcol").enabled());
        EXPECT_EQ(active("t2m7"), !guided);
        // 124 steps are 2.48 s and 126 are 2.52 s, so the two checks close in on the 2.5 s delay
        // from both sides.
        frames(124);
        EXPECT_TRUE(active("ropeCam"));
        frames(2);  // 2.5 s after lowering
        EXPECT_FALSE(active("ropeCam"));
        EXPECT_TRUE(active("driveCam"));
        EXPECT_FALSE(animator("rope").getBool("watercondown"));
        EXPECT_TRUE(object("waterSlider").activeSelf());

        // Rope trigger, button and call are put on so that the pool has something to undo: filling
        // makes the rope solid and clears the call at once, and the button is checked after the
        // container has left.
        box("rope").isTrigger = true;
        object("waterFillBtn").setActive(true);
        object("waterfillcall").setActive(true);
        newLog();
        moveInto("container", "pool");
        frames(1);
        // The 8 in both lines is the objective count, which the water leaves unchanged. The guided
        // level logs a second line, spelled differently, after the first.
        std::vector<std::string> expected{"[info] objectives on waterpoolenter :8"};
        if (guided) expected.push_back("[info] objectives on waterpoolenetr2 :8");
        EXPECT_EQ(newLog(), expected);
        EXPECT_EQ(level(), 1);
        EXPECT_EQ(session().waterfillcounter, 1);
        EXPECT_FALSE(box("rope").isTrigger);
        EXPECT_FALSE(marked("waterpool"));
        EXPECT_FALSE(active("waterfillcall"));
        EXPECT_EQ(active("t2m8"), !guided);
        EXPECT_EQ(active("t2m9"), guided);
        moveTo("container", {0, -60, 1000});
        frames(1);
        EXPECT_EQ(newLog(), std::vector<std::string>{"[info] objectives on waterpoolexit :8"});
        EXPECT_FALSE(active("waterFillBtn"));

        // Raised; 2.5 s later the controls come back, and the guided level asks for step 12.
        t2().x = 12;
        object("containerUpBtn").setActive(true);
        heli.OnWaterContainerUpBtn();
        EXPECT_TRUE(animator("rope").getBool("waterconup"));
        EXPECT_FALSE(active("containerUpBtn"));
        EXPECT_TRUE(active("ropeCam"));
        frames(126);
        EXPECT_FALSE(active("ropeCam"));
        EXPECT_FALSE(active("rope"));
        EXPECT_TRUE(active("tankerDrive"));
        // Raising the container moves the guided level from 12 to 13; on level 2 the value set by
        // hand stays 12.
        EXPECT_EQ(t2().x, guided ? 13 : 12);
    }
}

TEST_F(WaterTest, FillingAFullContainerKeepsLevelAndSlider) {
    startLevel(2, 2);
    // More than full: a fill that simply wrote 1 would lower the level and move the slider. The
    // rope's collider and the counter must change all the same.
    setLevel(1.2f);
    object("waterSlider").getComponent<Slider>()->setValue(0.5f);
    box("rope").isTrigger = true;
    vehicle().OnWaterFillBtn();
    EXPECT_EQ(level(), 1.2f);
    EXPECT_EQ(slider(), 0.5f);
    EXPECT_FALSE(box("rope").isTrigger);
    EXPECT_EQ(session().waterfillcounter, 1);
}

TEST_F(WaterTest, FillAndEmptyRoutinesStopAtTheirLevels) {
    startLevel(2, 2);
    setLevel(0.7f);
    // The routine adds 0.03 about every 0.2 s: 11 steps give 0.73, and 51 give 0.7 + 4 x 0.03 =
    // 0.82. It ends there rather than at 1, which the last 20 steps confirm.
    invokeMethod(vehicle(), "WaterFill");
    frames(11);
    EXPECT_NEAR(level(), 0.73f, 1e-5);
    frames(40);  // 0.76, 0.79, 0.82, then it ends
    EXPECT_NEAR(level(), 0.82f, 1e-5);
    frames(20);
    EXPECT_NEAR(level(), 0.82f, 1e-5);

    // 0.05 - 0.03 = 0.02, and the next pass would give -0.01, so the level is held at 0.
    setLevel(0.05f);
    invokeMethod(vehicle(), "WaterEmpty");
    frames(11);
    EXPECT_NEAR(level(), 0.02f, 1e-5);
    frames(11);
    EXPECT_EQ(level(), 0);
    frames(30);  // ended: it does not go below empty
    EXPECT_EQ(level(), 0);
}

TEST_F(WaterTest, PumpArmMovesOnlyAwayFromItsStops) {
    startLevel(2, 1);
    PlayerActive& pa = vehicle();
    Transform& arm = object("pumpArm").transform();
    object("pumpcamera").setActive(false);
    pa.PumprotarUpmove();  // a new session starts at the upper stop
    EXPECT_NEAR(arm.localEulerAngles().z, 0, 1e-3);
    EXPECT_FALSE(active("pumpcamera"));
    newLog();
    // Turns the arm by 5 degrees, which reads as 355 because the angle wraps at 360. Leaving the
    // stop also clears its flag; without that the upward move below would stay blocked.
    pa.PumprotarDownmove();
    EXPECT_NEAR(arm.localEulerAngles().z, 355, 1e-3);
    EXPECT_FALSE(session().Upperpumpcollider);
    EXPECT_TRUE(active("pumpcamera"));
    pa.PumprotarUpmove();
    EXPECT_NEAR(arm.localEulerAngles().z, 0, 1e-3);
    EXPECT_EQ(newLog(), (std::vector<std::string>{"[info] water cam false here",
                                                  "[info] Water Cam false here"}));
    // Set by hand in place of the lower stop trigger; the arm must stay at 0.
    session().lowerpumpcollider = true;
    pa.PumprotarDownmove();
    EXPECT_NEAR(arm.localEulerAngles().z, 0, 1e-3);

    object("driveCam").setActive(false);
    pa.Pumprotator();
    EXPECT_NEAR(object("waterpump").transform().localEulerAngles().y, 15, 1e-3);
    pa.Pumprotator2();
    EXPECT_NEAR(angleBetween(object("waterpump").transform().localRotation(), quat(1, 0, 0, 0)), 0,
                1e-3);
    EXPECT_TRUE(active("driveCam"));
    EXPECT_FALSE(active("watercam"));
}

TEST_F(WaterTest, PumpLiftClearsTheHeightFreezeAboveGroundAndHoversAtOrBelowIt) {
    // 0 belongs with the heights below ground: only y > 0 lifts the height freeze, the other two
    // get the hover set 116.
    for (float y : {3.0f, 0.0f, -1.0f}) {
        SCOPED_TRACE(y);
        startLevel(2, 1);
        moveTo("waterpump", {0, y, 300});
        body("waterpump").constraints = Freeze::All;
        vehicle().PumpOut();
        // Above ground one freeze goes and the others stay; otherwise the whole set is replaced,
        // here All by 116.
        EXPECT_EQ(body("waterpump").constraints, y > 0 ? Freeze::All & ~Freeze::PositionY : 116);
        body("waterpump").constraints = Freeze::None;
        vehicle().OnPumpBtnUp();
        EXPECT_EQ(body("waterpump").constraints, 116);
    }
}

TEST_F(WaterTest, StopTriggersFreezeThePartAndSetTheirFlag) {
    struct Case {
        const char* behaviour;
        const char* tag;
        // Names the session flag the row expects; nullptr marks a stop that must have no effect.
        bool GameManager::*flag;
        const char* log;
    };
    const Case cases[] = {
        {"PumpCollider", "Uperpumpcol", &GameManager::Upperpumpcollider, "Upper trigger enter"},
        {"PumpCollider", "Lowerpumpcol", &GameManager::lowerpumpcollider, "Lower trigger enter"},
        {"UpperCylinderCollider", "Uppercol", &GameManager::uppercylindercollider,
         "Upper trigger enter"},
        {"UpperCylinderCollider", "Lowercol", &GameManager::lowercylindercollider,
         "Lower trigger enter"},
        {"PumpCollider", "Uppercol", nullptr, nullptr},  // another part's stop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.behaviour) + " " + c.tag);
        startLevel(2, 1);
        // A fresh session starts with the upper pump flag set, so flags are cleared by hand below:
        // otherwise the check could pass without a trigger.
        session() = GameManager();
        session().Upperpumpcollider = false;
        session().lowercylindercollider = false;
        GameObject& part = createObject("Part");
        part.transform().setPosition({0, 100, 0});
        // Without gravity the part stays at the stop, which is placed at the same point, and one
        // step is enough for the enter.
        part.addComponent<RigidBody>().useGravity = false;
        part.addComponent<BoxCollider>();
        part.addComponent(c.behaviour);
        GameObject& stop = createObject("Stop");
        stop.setTag(c.tag);
        stop.transform().setPosition({0, 100, 0});
        stop.addComponent<BoxCollider>().isTrigger = true;
        newLog();
        frames(1);
        if (c.flag) {
            EXPECT_TRUE(session().*c.flag);
            EXPECT_EQ(part.getComponent<RigidBody>()->constraints, Freeze::All);
            EXPECT_EQ(newLog(), std::vector<std::string>{std::string("[info] ") + c.log});
        } else {
            // Touching a stop is not enough, its tag must belong to the part: a cylinder's stop
            // must not freeze the pump.
            EXPECT_EQ(part.getComponent<RigidBody>()->constraints, Freeze::None);
            EXPECT_TRUE(newLog().empty());
        }
    }
}

TEST_F(WaterTest, WaterFillingSpawnsAtItsPointOnEveryStepInTheWater) {
    startLevel(2, 1);
    GameObject& drop = createObject("Drop");
    drop.setTag("droplet");
    drop.transform().setPosition({0, -500, 0});
    GameObject& spout = createObject("Spout");
    spout.transform().setPosition(position("waterZone"));
    // Without gravity the spout stays in the water for all four steps.
    spout.addComponent<RigidBody>().useGravity = false;
    spout.addComponent<BoxCollider>();
    auto& filling = spout.addComponent<WaterFilling>();
    filling.t1 = &object("cagepos").transform();
    filling.waterprefab = Prefab::fromObject(drop);
    frames(4);  // enter, then three stays
    auto drops = findAllWithTag("droplet");
    ASSERT_EQ(drops.size(), 4u);
    expectNear(drops[3]->transform().position(), position("cagepos"));
}

}  // namespace
}  // namespace rescue::firebrigadetest
