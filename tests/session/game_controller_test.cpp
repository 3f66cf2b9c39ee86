// Level start, vehicle choice and switching, the Back key.
#include "session/game_controller.h"

#include "platform/input.h"
#include "platform/scene_check.h"
#include "platform/ui.h"
#include "runtime/scene_check.h"
#include "session_fixture.h"

namespace rescue::sessiontest {
namespace {

using Lines = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LevelStartTest : public SessionTest {};

TEST_F(LevelStartTest, PlacesConfiguredVehicleSecondariesItemsAndFirstObjective) {
    // Has to be set before startLevel, which picks the level from it. It counts from 1: level 2 is
    // Levels[1] on the controller.
    session().CurrentLevel = 2;
    startLevel();
    const Lines log = newLog();

    EXPECT_TRUE(active("heli"));
    EXPECT_FALSE(active("tanker"));  // secondary: placed, not activated
    EXPECT_FALSE(active("third"));
    EXPECT_EQ(object("heli").transform().position(), vec3(10, 0, 5));
    EXPECT_NEAR(object("heli").transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(object("tanker").transform().position(), vec3(-4, 1, 2));
    EXPECT_EQ(object("crate").transform().position(), vec3(-4, 1, 2));
    EXPECT_TRUE(gc().PlayerMain == &object("heli"));
    // Counts from 0, with tanker 0, heli 1 and third 2, unlike the session's CurrentPlayer, which
    // counts from 1.
    EXPECT_EQ(gc().currentPlayer, 1);

    auto* heliControls = object("heliControls").getComponent<ControlGroup>();
    auto* tankerControls = object("tankerControls").getComponent<ControlGroup>();
    EXPECT_EQ(heliControls->alpha, 1);
    EXPECT_TRUE(heliControls->interactable && heliControls->blocksTouches);
    EXPECT_EQ(tankerControls->alpha, 0);
    // Hiding controls takes more than alpha 0, since a transparent group still receives taps;
    // neither of the other two flags may stay set.
    EXPECT_FALSE(tankerControls->interactable || tankerControls->blocksTouches);

    // Faulty entries in the level's configuration are logged and passed over; the checks below
    // show that the start still goes through.
    EXPECT_TRUE(logged(log, "[error] Secondary player at Index->1 already specified as primary !"));
    EXPECT_TRUE(logged(log, "[error] Player at Index->5 has not been assigned in the inspector !"));
    EXPECT_TRUE(logged(
        log, "[warning] Please write insctruction for Level->2 Objective->2 in the inspector !"));
    EXPECT_TRUE(logged(log, "[info] New Game Creation Successful --> " + savePath()));

    EXPECT_TRUE(active("level2"));
    EXPECT_FALSE(active("level1"));
    // Just the first objective's point is shown at the start; the second stays hidden.
    EXPECT_TRUE(active("fp1"));
    EXPECT_FALSE(active("fp2"));
    EXPECT_EQ(object("instruction").getComponent<TextLabel>()->text, "Drive to the fire");
    EXPECT_EQ(gc().FinishCount, 1);
    EXPECT_EQ(session().Objectives, 2);
    EXPECT_TRUE(session().Initialized);
    for (const char* panel :
         {"levelComplete", "finalComplete", "levelFailed", "gameExit", "pause", "help", "loading"})
        EXPECT_FALSE(active(panel)) << panel;

    // The first countdown tick runs at once.
    EXPECT_TRUE(active("timer"));
    EXPECT_EQ(gc().LevelTime, 9);
    // The label shows LevelTime as minutes and seconds, each with two digits.
    EXPECT_EQ(object("timer").getComponent<TextLabel>()->text, "00:09");
}

TEST_F(LevelStartTest, SelectionScreensChooseTheVehicle) {
    struct Case {
        int sessionStatus, chosen;
        const char* expectActive;  // nullptr: every vehicle stays hidden
    };
    // With SessionStatus 1 the chosen number counts, starting at 1, so 2 means heli. With 0 the
    // choice is ignored and the tanker from the configuration is used, even with 3 chosen. The
    // numbers 4 and 0 lie just outside the list at either end.
    const Case cases[] = {
        {1, 3, "third"}, {1, 2, "heli"}, {0, 3, "tanker"}, {1, 4, nullptr}, {1, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "SessionStatus " << c.sessionStatus << " vehicle " << c.chosen);
        // The session state is not part of the world, so what one case leaves in it would carry
        // into the next start.
        session() = GameManager();
        session().SessionStatus = c.sessionStatus;
        session().CurrentPlayer = c.chosen;
        startLevel();
        const Lines log = newLog();
        // Goes through every vehicle, so a second one shown by mistake fails as well.
        for (const char* v : {"tanker", "heli", "third"}) {
            const bool expected = c.expectActive && std::string(v) == c.expectActive;
            EXPECT_EQ(active(v), expected) << v;
            if (expected) {
                EXPECT_EQ(object(v).transform().position(), vec3(10, 0, 5));
            }
        }
        // Compares two truth values: the error must be logged when no vehicle is expected and must
        // be absent otherwise.
        EXPECT_EQ(logged(log, "[error] Player->" + std::to_string(c.chosen) +
                                  " has not been assigned in the inspector !"),
                  c.expectActive == nullptr);
        EXPECT_EQ(session().Objectives, 1) << "the start goes on without a vehicle";
    }
}

TEST_F(LevelStartTest, LevelWithoutCountdownHidesTimerAndNeverTicks) {
    startLevel();
    // Long enough for a countdown to have ticked, so an unchanged LevelTime shows that none is
    // running.
    runFor(3);
    EXPECT_FALSE(active("timer"));
    EXPECT_EQ(gc().LevelTime, 120);
    EXPECT_EQ(object("timer").getComponent<TextLabel>()->text, "");
}

TEST_F(LevelStartTest, SwitchPlayerKeepsOrHidesThePreviousVehicle) {
    startLevel();
    // One past the last index and one below the first: both are refused with a log line and leave
    // the current vehicle and its controls as they were.
    for (int index : {3, -1}) {
        session().SwitchPlayer(index, true);
        EXPECT_TRUE(logged(
            newLog(), "[error] Player at index-> " + std::to_string(index) + " does not exist !"));
        EXPECT_TRUE(active("tanker")) << index;
        EXPECT_EQ(object("tankerControls").getComponent<ControlGroup>()->alpha, 1) << index;
    }

    session().SwitchPlayer(1, false);  // previous vehicle stays shown
    EXPECT_TRUE(active("tanker"));
    EXPECT_TRUE(active("heli"));
    EXPECT_EQ(object("heliControls").getComponent<ControlGroup>()->alpha, 1);
    // The controls change over although the previous vehicle stays visible: the second argument
    // decides about the vehicle alone.
    EXPECT_EQ(object("tankerControls").getComponent<ControlGroup>()->alpha, 0);

    session().SwitchPlayer(2, true);
    EXPECT_FALSE(active("heli"));
    EXPECT_TRUE(active("tanker"));  // only PlayerMain is hidden
    EXPECT_TRUE(active("third"));
    // PlayerMain moves on with every switch, which is how the next one knows what to hide.
    EXPECT_TRUE(gc().PlayerMain == &object("third"));
}

TEST_F(LevelStartTest, BackKeyOpensTheExitDialogAndReleaseKeepsItOpen) {
    startLevel();
    world.input().setKey("Back", true);
    // The key change takes effect when a frame runs, so each change is followed by one.
    world.frame();
    EXPECT_TRUE(active("exit"));
    world.input().setKey("Back", false);
    world.frame();
    EXPECT_TRUE(active("exit"));
}

// A plain TEST with its own world, because the platform has to be in the settings before the world
// is made.
TEST(LevelStartDesktopTest, BackKeyDoesNothingWithoutOne) {
    // Session and save data are singletons that outlive a test; without the fixture they are reset
    // by hand.
    GameManager::Instance() = GameManager();
    SaveData::Instance() = SaveData();
    const std::string dir = makeDataDir();
    {
        // The inner scope ends the world's life before its data directory is deleted below.
        WorldSettings s = settingsFor(dir);
        s.platform = "desktop";
        World world(s);
        world.sceneOverrides["Animals_Scene"] = readFixture("level_scene.json");
        ASSERT_TRUE(world.loadNow("Animals_Scene"));
        world.input().setKey("Back", true);
        world.frame();
        world.frame();
        EXPECT_FALSE(world.sceneIds().at("exit")->activeSelf());
    }
    std::filesystem::remove_all(dir);
}

// Collects each problem as one string, so a whole report can be compared in content and order.
struct Problems : SceneCheckReport {
    void problem(std::string_view field, std::string_view message) override {
        found.push_back(std::string(field) + ": " + std::string(message));
    }
    std::vector<std::string> found;
};

TEST_F(LevelStartTest, SceneCheckNamesWhatTheControllerNeeds) {
    Json scene = readFixture("level_scene.json");
    world.sceneOverrides["Animals_Scene"] = scene;
    ASSERT_TRUE(world.loadNow("Animals_Scene"));
    // Makes a new report per call, so the second check does not contain results of the first.
    auto run = [&] {
        Problems report;
        checkComponent(gc(), report);
        return report.found;
    };
    // The unchanged scene has to pass without a problem; whatever is reported further down then
    // comes from the edits made here.
    EXPECT_EQ(run(), std::vector<std::string>{});
    gc().Game_Elements.Timer = nullptr;
    gc().Levels[1].RewardLevels.push_back(Reward_Data{});
    // The first band has no reward entries and this one has a single entry, so the difference is
    // reported at index 1, the band that departs from the first.
    gc().Levels[1].RewardLevels.push_back(Reward_Data{0, 10, {Reward_Info{}}});
    gc().Levels[2].Objectives.clear();
    // A countdown of 0 s would show "00:-01" and never run out: the check is where it is caught.
    gc().Levels[2].isTimeBased = true;
    EXPECT_EQ(
        run(),
        (std::vector<std::string>{
            "Game_Elements.Timer: not set",
            "Levels[1].RewardLevels[1].RewardInfo: every band must list the same reward entries",
            "Levels[2].Objectives: no objectives",
            "Levels[2]: a countdown or reward rating needs a level time above 0"}));
}

}  // namespace
}  // namespace rescue::sessiontest
