// Fires: a group put out one fire at a time by the jet, the next group lit, the objective
// reported; the level-6 switch button; the mission points of each vehicle.
#include "firebrigade/fire_active_point.h"
#include "firebrigade/water_particles_effect.h"
#include "firebrigade_fixture.h"
#include "platform/vehicles.h"

namespace rescue::firebrigadetest {
namespace {

// The jet's collider serves as the ready signal in these tests: a hit turns it off, and FireOff
// turns it on again once the fire has been counted.
class FiresTest : public FireBrigadeTest {
  protected:
    float bar() { return object("fireBar").getComponent<Slider>()->value(); }
    WaterParticlesEffect& jet() { return *object("jet").getComponent<WaterParticlesEffect>(); }
    // Steps until the jet's collider is on again (its FireOff ran), at most `limit` frames.
    int framesUntilJetReady(int limit) {
        // The collider is checked after each step, so the result is the number of frames run and
        // at least 1. A timeout gives -1, which fails the comparisons with 95.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (box("jet").enabled()) return i;
        }
        return -1;
    }
};

TEST_F(FiresTest, AGroupOfThreeGoesOutOneFireEveryFiveSeconds) {
    startLevel(2, 1);
    robot().VehicleActive();  // boarded: group 0 is lit
    auto lit = fires();
    ASSERT_EQ(lit.size(), 3u);
    // The fires come in reverse order of the group's entries, so lit[0] is at fireAt2 and the loop
    // below works back towards fireAt0.
    expectNear(lit[0]->transform().position(), position("fireAt2"));  // lit from the last entry
    expectNear(lit[2]->transform().position(), position("fireAt0"));
    EXPECT_EQ(session().Countfire, 3);

    PlayerActive& tanker = vehicle();
    object("jet").setActive(true);
    object("fireblowntext").setActive(false);
    // The body is held and the engine and controls are off, as opposed to what the end of the
    // group must bring about; otherwise the checks after the last fire would pass without any
    // change.
    body("tanker").isKinematic = true;
    auto& car = *object("tanker").getComponent<CarController>();
    car.engineRunning = car.controlEnabled = false;
    // Each hit takes one third off the bar, which starts full at 1. The bar drops at the hit, but
    // Countfire only drops when FireOff runs, so the two differ in between.
    const float expectedBar[] = {2.0f / 3, 1.0f / 3, 0};
    for (int fire = 0; fire < 3; ++fire) {
        SCOPED_TRACE(fire);
        GameObject& target = *lit[static_cast<std::size_t>(fire)];
        // The Ref turns false once the object is destroyed, so it can be tested after the fire is
        // gone; the plain reference must not be used from then on.
        Ref<GameObject> alive = &target;
        moveTo("jet", target.transform().position());
        frames(1);  // the hit
        EXPECT_NEAR(bar(), expectedBar[fire], 1e-5);
        EXPECT_FALSE(box("jet").enabled());
        EXPECT_FALSE(target.getComponent<MinimapMarker>()->shown);
        // Still the count from before this hit: 3, 2, then 1.
        EXPECT_EQ(session().Countfire, 3 - fire);
        // With the hit frame this makes 146 frames, or 2.92 s at 0.02 s each, just short of the 3
        // s (150 frames) at which the fire is removed. Ten more pass that point.
        frames(145);
        EXPECT_TRUE(alive);
        frames(10);  // 3 s after the hit
        EXPECT_FALSE(alive);
        if (fire < 2) {
            newLog();
            // 5 s is 250 frames and 156 have run since the hit began, which leaves about 94; the
            // tolerance of 1 covers the frame on which the timer fires.
            EXPECT_NEAR(framesUntilJetReady(100), 95, 1);  // 5 s after the hit
            EXPECT_EQ(session().Countfire, 2 - fire);
            EXPECT_EQ(newLog(), std::vector<std::string>{"[info] " + std::to_string(2 - fire)});
            EXPECT_EQ(session().Objectives, 8);
        }
    }
    // The third fire's FireOff is left out of the loop because it also ends the group. A held turn
    // control and an open cannon panel are set up first, since ending the group must clear both.
    tanker.OnpointerDown_is_MoveLeft();
    object("cannonPanel").setActive(true);
    newLog();
    EXPECT_NEAR(framesUntilJetReady(100), 95, 1);
    // The group is out: the next one burns, one objective, the tanker drives again.
    EXPECT_EQ(session().FireActiveIndex, 1);
    // No longer a remainder of the old group: the count has been refilled from the next one, which
    // has a single fire.
    EXPECT_EQ(session().Countfire, 1);
    EXPECT_EQ(session().Objectives, 7);
    // Searched for again, since the objects behind the earlier list have been destroyed.
    auto next = fires();
    ASSERT_EQ(next.size(), 1u);
    expectNear(next[0]->transform().position(), position("fireAt3"));
    // The bar is refilled for the next group although it is hidden at this point.
    EXPECT_EQ(bar(), 1);
    EXPECT_FALSE(object("fireBar").activeSelf());
    EXPECT_TRUE(active("fireblowntext"));
    EXPECT_FALSE(active("cannonPanel"));
    EXPECT_TRUE(active("tankerDrive"));
    EXPECT_TRUE(car.engineRunning && car.controlEnabled);
    EXPECT_FALSE(body("tanker").isKinematic);
    EXPECT_FALSE(tanker.is_MainRotarMove_left);
    EXPECT_FALSE(active("jet"));
    EXPECT_TRUE(active("driveCam") && active("dRVcam"));
    const auto log = newLog();
    EXPECT_TRUE(logged(log, "[info] 0"));
    EXPECT_TRUE(logged(log, "[info] 1ujjjjjj"));
    EXPECT_TRUE(logged(log, "[info] Here"));
    frames(1);  // the cannon returns to rest on the next frame
    EXPECT_FALSE(tanker.isFireStop);
    // 4 s is 200 frames. One has run already, so this reaches 199 with the text still shown, and
    // two more carry it past the end.
    frames(198);
    EXPECT_TRUE(active("fireblowntext"));
    frames(2);  // 4 s after the group ended
    EXPECT_FALSE(active("fireblowntext"));
}

TEST_F(FiresTest, AHitWithNoFireLeftToCountIsIgnored) {
    startLevel(2, 1);
    robot().VehicleActive();
    // Written after the level start, which sets the count itself and would overwrite an earlier 0.
    session().Countfire = 0;
    object("jet").setActive(true);
    Ref<GameObject> fire = fires()[0];
    moveTo("jet", fire->transform().position());
    // 300 frames are 6 s, longer than the 5 s from a hit to its FireOff, so a delayed effect of
    // the contact would show as well.
    frames(300);
    EXPECT_EQ(bar(), 1);
    EXPECT_TRUE(box("jet").enabled());
    EXPECT_TRUE(fire);
    EXPECT_EQ(session().Countfire, 0);
    EXPECT_EQ(session().Objectives, 8);
}

TEST_F(FiresTest, TheHelicopterButtonAppearsAfterTheThirdGroupOfLevelSix) {
    for (int levelNumber : {6, 5}) {
        SCOPED_TRACE(levelNumber);
        startLevel(levelNumber, 1);
        object("heliBtn").setActive(false);
        object("heliTxt").setActive(false);
        // The index counts from 0, so 2 is the third group. With one fire left, a single direct
        // FireOff call brings the count to 0, ends the group and moves the index to 3, with no jet
        // contact or waiting.
        session().FireActiveIndex = 2;
        session().Countfire = 1;
        jet().FireOff();
        EXPECT_EQ(session().FireActiveIndex, 3);
        EXPECT_EQ(active("heliBtn"), levelNumber == 6);
        EXPECT_EQ(active("heliTxt"), levelNumber == 6);
        EXPECT_TRUE(fires().empty());
    }
}

TEST_F(FiresTest, TheHelicopterPuttingOutTheLastGroup) {
    startLevel(1, 2);
    // The two guide objects start in the opposite of their expected states, so the swap is
    // visible.
    object("t2m10").setActive(true);
    object("t2m11").setActive(false);
    session().FireActiveIndex = 1;
    session().Countfire = 1;
    newLog();
    jet().FireOff();
    EXPECT_TRUE(logged(newLog(), "[info] Btn Call Here!!!!"));
    EXPECT_FALSE(object("waterSlider").activeSelf());
    EXPECT_FALSE(active("waterControls"));
    EXPECT_FALSE(active("t2m10"));
    EXPECT_TRUE(active("t2m11"));
    // No frame has run since FireOff, so false here means that the cannon reset was not requested
    // for the helicopter, rather than requested and already handled.
    EXPECT_FALSE(vehicle().isFireStop);
    EXPECT_EQ(session().Objectives, 7);
}

TEST_F(FiresTest, AnEmptyNextGroupLightsNothing) {
    // The edit runs after loading but before the first frame, so the level starts with its second
    // group already empty. startLevel sets CurrentLevel first, which levelRecord() needs to pick
    // the right record.
    startLevel(2, 1, [&] { levelRecord().firespawnpoint[1].FireOnpos = 0; });
    object("jet").setActive(true);
    frames(1);
    session().Countfire = 1;
    jet().FireOff();
    // The index moves on even though the group is empty; only the count, 0, tells that there is
    // nothing to put out.
    EXPECT_EQ(session().FireActiveIndex, 1);
    EXPECT_EQ(session().Countfire, 0);
    EXPECT_TRUE(fires().empty());
}

TEST_F(FiresTest, MissionPointsOfTheChosenVehicle) {
    const char* names[] = {
        "watertankfirepoint",          "helicopterfirepoint",         "watertankfinishpoint",
        "helicopterfinishpoint",       "watertankfinalfinishpoint",   "helicopterfinalfinishpoint",
        "watertankfinalfinishpoint2",  "helicopterfinalfinishpoint2", "watertankfinalfinishpoint3",
        "helicopterfinalfinishpoint3", "helianimalpickpoint2",        "helianimalpickpoint3"};
    struct Case {
        int levelNumber, player;
        bool tutorial, tutorial2;
    };
    // On level 1 only the chosen vehicle's tutorial stays enabled; on the later levels tried here,
    // both do.
    for (const Case& c : {Case{1, 1, true, false}, Case{1, 2, false, true}, Case{2, 2, true, true},
                          Case{3, 1, true, true}}) {
        SCOPED_TRACE(std::to_string(c.levelNumber) + " " + std::to_string(c.player));
        std::map<std::string, GameObject*> points;
        // The component and its points are put in place before the first frame, so its start
        // already finds all twelve fields set.
        startLevel(c.levelNumber, c.player, [&] {
            auto& holder = object("guide").addComponent<FireActivePoint>();
            for (const char* n : names) {
                GameObject& p = createObject(n);
                p.addComponent<MinimapMarker>();
                points[n] = &p;
                // The assignments below go straight to the members and would not notice a name
                // missing from the type's field table, so the lookup is checked separately.
                EXPECT_NE(holder.type().findField(n), nullptr) << n;
            }
            holder.watertankfirepoint = points["watertankfirepoint"];
            holder.helicopterfirepoint = points["helicopterfirepoint"];
            holder.watertankfinishpoint = points["watertankfinishpoint"];
            holder.helicopterfinishpoint = points["helicopterfinishpoint"];
            holder.watertankfinalfinishpoint = points["watertankfinalfinishpoint"];
            holder.helicopterfinalfinishpoint = points["helicopterfinalfinishpoint"];
            holder.watertankfinalfinishpoint2 = points["watertankfinalfinishpoint2"];
            holder.helicopterfinalfinishpoint2 = points["helicopterfinalfinishpoint2"];
            holder.watertankfinalfinishpoint3 = points["watertankfinalfinishpoint3"];
            holder.helicopterfinalfinishpoint3 = points["helicopterfinalfinishpoint3"];
            holder.helianimalpickpoint2 = points["helianimalpickpoint2"];
            holder.helianimalpickpoint3 = points["helianimalpickpoint3"];
        });
        const bool tanker = c.player == 1;
        for (const char* n : names) {
            SCOPED_TRACE(n);
            // rfind with position 0 tests for a prefix. The short "heli" also takes in the two
            // helianimalpickpoint names, which have no tanker counterpart.
            const bool mine = std::string(n).rfind(tanker ? "watertank" : "heli", 0) == 0;
            EXPECT_EQ(points[n]->activeSelf(), mine);
            // Shown points keep their markers; hidden ones lose them (the helicopter leaves the
            // tanker's fire point marked).
            const bool unmarked = !mine && std::string(n) != "watertankfirepoint" &&
                                  std::string(n) != "helicopterfirepoint";
            // The exception covers both fire points, so in a tanker case the hidden
            // helicopterfirepoint keeps its marker too.
            EXPECT_EQ(points[n]->getComponent<MinimapMarker>()->shown, !unmarked);
        }
        EXPECT_EQ(t1().enabled(), c.tutorial);
        EXPECT_EQ(t2().enabled(), c.tutorial2);
    }
}

}  // namespace
}  // namespace rescue::firebrigadetest
