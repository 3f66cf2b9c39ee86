// The helicopter's mission behaviour in the fire-brigade level fixture: finish-point landings
// shared with PlayerActive, the second animal group, the hand-over to the robot, fire points and
// the water and pump operations.
#include <algorithm>

#include "../firebrigade/firebrigade_fixture.h"
#include "platform/vehicles.h"
#include "rescue/helicopter_active.h"

namespace rescue::firebrigadetest {
namespace {

class HelicopterMissionTest : public FireBrigadeTest {
  protected:
    // Starts `levelNumber` with the helicopter, which also carries HelicopterActive (before or
    // after its PlayerActive) and a car controller; `edit` runs before the first frame.
    void startHelicopter(int levelNumber, bool helicopterActiveFirst,
                         const std::function<void()>& edit = {}) {
        session().CurrentLevel = levelNumber;
        session().CurrentPlayer = 2;
        session().SessionStatus = 1;
        session().Initialized = true;
        world.settings().contentDir = "tests/fixtures/firebrigade/content";
        Json scene = sessiontest::readFixture("../firebrigade/level.json");
        for (Json& o : scene["objects"]) {
            if (o.value("id", "") != "heli") continue;
            Json& parts = o["components"];
            auto pa = std::find_if(parts.begin(), parts.end(),
                                   [](const Json& c) { return c["type"] == "PlayerActive"; });
            Json fields = Json::object();
            for (const char* f :
                 {"p1", "p2", "corners", "water1", "watercam", "dRVcam", "waterpump"})
                fields[f] = (*pa)["fields"][f];
            const Json ha = {{"type", "HelicopterActive"}, {"fields", fields}};
            parts.insert(helicopterActiveFirst ? pa : pa + 1, ha);
            parts.push_back({{"type", "CarController"}});
        }
        world.sceneOverrides["Animals_Scene"] = scene;
        ASSERT_TRUE(world.loadNow("Animals_Scene"));
        robot().p2.obj = &object("heli");
        robot().p2.objanim = &object("heliModel");
        if (edit) edit();
        world.frame();
    }
    HelicopterActive& heli() { return *object("heli").getComponent<HelicopterActive>(); }
    CarController& heliCar() { return *object("heli").getComponent<CarController>(); }
    int count(const std::vector<std::string>& log, const std::string& line) {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    std::vector<std::string> names(const List<Ref<GameObject>>& list) {
        std::vector<std::string> out;
        for (const auto& o : list) out.push_back(o ? o->name() : "null");
        return out;
    }
};

TEST_F(HelicopterMissionTest, PartlyInsideAFinishPointOnlyLogs) {
    startHelicopter(7, false);
    moveTo("heli", position("finishZone") + vec3(4.5f, 0, 0));  // two corners outside
    newLog();
    frames(100);
    const auto log = newLog();
    EXPECT_EQ(count(log, "[info] finishpoint"), 99);  // every step after the one it entered
    EXPECT_EQ(count(log, "[info] corners"), 0);
    EXPECT_EQ(session().Objectives, 8);
    EXPECT_TRUE(robot().Animalslisttwo.empty());
    EXPECT_TRUE(heliCar().engineRunning);
    EXPECT_EQ(session().PlayerActiveIndex, 0);
}

// One landing per entry into the volume, whatever the order of the two mission behaviours on the
// helicopter and whether or not the objective flow hides the finish point: one objective, one
// second group, one hand-over; and PlayerActive's own landing steps happen too.
TEST_F(HelicopterMissionTest, LandingReportsReleasesAndHandsOverOncePerEntry) {
    for (bool helicopterActiveFirst : {true, false}) {
        for (bool finishIsObjective : {true, false}) {
            SCOPED_TRACE(
                std::string(helicopterActiveFirst ? "HelicopterActive first"
                                                  : "PlayerActive first") +
                (finishIsObjective ? ", finish point of the objective" : ", other finish point"));
            startHelicopter(7, helicopterActiveFirst, [&] {
                if (finishIsObjective)
                    levelRecord().Objectives[0].FinishPoint = &object("finishZone");
            });
            moveInto("heli", "finishZone");
            newLog();
            frames(100);  // 2 s: the hand-over came 1.5 s after landing
            const auto log = newLog();
            EXPECT_EQ(count(log, "[info] corners"), 1);
            EXPECT_EQ(count(log, "[info] objectives left :7"), 1);
            EXPECT_EQ(session().Objectives, 7);
            EXPECT_EQ(object("finishZone").activeSelf(), !finishIsObjective);
            EXPECT_EQ(names(robot().Animalslisttwo),
                      (std::vector<std::string>{"AnimalB", "AnimalA"}));
            EXPECT_EQ(session().PlayerActiveIndex, 1);
            expectNear(position("robot"), position("robotPlace0"));
            EXPECT_FALSE(heliCar().engineRunning);
            EXPECT_FALSE(marked("finishZone"));
            // PlayerActive's part of the landing.
            EXPECT_EQ(body("heli").constraints, Freeze::All);
            EXPECT_TRUE(active("cagedownbtn"));
            EXPECT_TRUE(active("movetocagetxt"));
            if (finishIsObjective) continue;
            // Leaving and coming back is a new landing.
            moveTo("heli", {-200, 0, 0});
            frames(2);
            moveInto("heli", "finishZone");
            frames(100);
            EXPECT_EQ(session().Objectives, 6);
            EXPECT_EQ(robot().Animalslisttwo.count(), 4);
            EXPECT_EQ(session().PlayerActiveIndex, 2);
        }
    }
}

TEST_F(HelicopterMissionTest, SecondGroupTakesTheHeadTemplatesInReverse) {
    startHelicopter(7, true, [&] {
        auto& animals = robot().Animals;
        animals.clear();
        for (const char* id : {"animalA", "animalB", "animalC", "animalD", "animalE"})
            animals.push_back(Prefab::fromObject(object(id)));
        levelRecord().animalsspawnpoint[0].AnimalActivepos = 3;
    });
    EXPECT_TRUE(robot().Animalslisttwo.empty()) << "level 7 releases no group at start";
    moveInto("heli", "finishZone");
    frames(2);  // entered, then stayed
    const auto& spawned = robot().Animalslisttwo;
    ASSERT_EQ(names(spawned), (std::vector<std::string>{"AnimalC", "AnimalB", "AnimalA"}));
    expectNear(spawned[0]->transform().position(), position("animalAt2"));
    expectNear(spawned[1]->transform().position(), position("animalAt1"));
    expectNear(spawned[2]->transform().position(), position("animalAt0"));
    EXPECT_NE(spawned[0].tryGet(), &object("animalC")) << "an instance, not the template";
    const auto& left = robot().Animals;
    ASSERT_EQ(left.count(), 2);
    EXPECT_EQ(left[0].object.tryGet(), &object("animalD"));
    EXPECT_EQ(left[1].object.tryGet(), &object("animalE"));
}

// The placement index left by an earlier level is reset when the level starts; each hand-over
// uses entry i's transform i and moves the index on.
TEST_F(HelicopterMissionTest, HandOversWalkThePlacementsFromTheFirst) {
    startHelicopter(7, true, [&] { session().PlayerActiveIndex = 3; });
    EXPECT_EQ(session().PlayerActiveIndex, 0);
    auto& controls = *object("robotControls").getComponent<ControlGroup>();
    heli().p1.controls = &controls;
    controls.alpha = 0;
    controls.interactable = false;
    controls.blocksTouches = false;
    object("robotCam").setActive(false);
    object("robotPadkit").setActive(false);
    heli().RobotActive();
    expectNear(position("robot"), position("robotPlace0"));
    EXPECT_EQ(session().PlayerActiveIndex, 1);
    EXPECT_EQ(controls.alpha, 1);
    EXPECT_TRUE(controls.interactable && controls.blocksTouches);
    EXPECT_TRUE(active("robotCam"));
    EXPECT_FALSE(active("driveCam"));
    EXPECT_FALSE(active("robotPadkit")) << "the helicopter's hand-over leaves the pad alone";
    EXPECT_EQ(Minimap::follow(), &object("robot").transform());
    heli().RobotActive();
    expectNear(position("robot"), position("robotPlace1"));
    EXPECT_EQ(session().PlayerActiveIndex, 2);
    newLog();
    // Past the placements: the runtime's guard logs it and the game goes on.
    world.guard(&heli(), "RobotActive", [&] { heli().RobotActive(); });
    const auto log = newLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("[error]", 0), 0u);
}

TEST_F(HelicopterMissionTest, FirePointSwapsTheDrivingControlsForTheWaterControls) {
    struct Case {
        int player;
        vec3 offset;
        bool swapped, engineStopped;
    };
    const Case cases[] = {
        {2, vec3(4.5f, 0, 0), true, false},  // merely touching
        {1, vec3(4.5f, 0, 0), false, false},
        {1, vec3(0), true, true},
    };
    for (const Case& c : cases) {
        startHelicopter(7, true);
        session().CurrentPlayer = c.player;
        object("waterControls").setActive(false);
        object("tankerDrive").setActive(true);
        moveTo("heli", position("fireZone") + c.offset);
        frames(2);
        EXPECT_EQ(active("waterControls"), c.swapped) << c.player;
        EXPECT_EQ(active("tankerDrive"), !c.swapped) << c.player;
        EXPECT_EQ(heliCar().engineRunning, !c.engineStopped) << c.player;
        EXPECT_EQ(heliCar().controlEnabled, !c.engineStopped) << c.player;
    }
}

// The push acts at the next physics step once the height is free; at or below 0 the hover set
// holds the pump again in the same call.
TEST_F(HelicopterMissionTest, PumpOutLiftsThePumpOnlyAboveTheGround) {
    struct Case {
        float height;
        int constraints;
        bool rises;
    };
    for (const Case c : {Case{0.5f, Freeze::Rotation, true}, Case{0, Freeze::HoverSet, false},
                         Case{-1, Freeze::HoverSet, false}}) {
        startHelicopter(7, true);
        moveTo("waterpump", {0, c.height, 300});
        frames(1);
        heli().PumpOut();
        EXPECT_EQ(body("waterpump").constraints, c.constraints) << c.height;
        frames(5);
        EXPECT_EQ(position("waterpump").y > c.height + 1e-4f, c.rises) << c.height;
        heli().OnPumpBtnUp();
        EXPECT_EQ(body("waterpump").constraints, Freeze::HoverSet);
    }
}

TEST_F(HelicopterMissionTest, PanelOperations) {
    startHelicopter(7, true);
    HelicopterActive& h = heli();
    const quat pump = object("waterpump").transform().rotation();
    newLog();
    h.Pumprotator();
    EXPECT_NEAR(angleBetween(object("waterpump").transform().rotation(), pump), 15, 1e-3f);
    h.Pumprotator2();
    EXPECT_LT(angleBetween(object("waterpump").transform().rotation(), pump), 1e-3f);
    EXPECT_EQ(newLog(), (std::vector<std::string>{"[info] waterpump", "[info] waterpump"}));
    h.WaterEffect();
    EXPECT_TRUE(active("watercam") && active("jet"));
    EXPECT_FALSE(active("dRVcam"));
    h.NoWaterEffect();
    EXPECT_FALSE(active("watercam") || active("jet"));
    EXPECT_TRUE(active("dRVcam"));
    moveTo("heli", {3, 4, 5});
    h.TransformY(12.5f);
    expectNear(position("heli"), {3, 12.5f, 5});
}

}  // namespace
}  // namespace rescue::firebrigadetest
