// Objective reports, the countdown, rewards, the outcome routine and the panel buttons.
#include <limits>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "session/loss_triggers.h"
#include "session_fixture.h"

namespace rescue::sessiontest {
namespace {

using Lines = std::vector<std::string>;

// Each test picks a level with play() and then drives the session or the controller directly. The
// level decides the fixture values: level 1 has one objective and rewards, level 2 has two
// objectives and 9 s, and level 3 is the last playable one.
class LevelOutcomeTest : public SessionTest {
  protected:
    // Level `level` with `unlocked` as the highest unlocked level of the progress file.
    void play(int level, int unlocked) {
        // Session and progress must be set before the scene loads, because the controller takes
        // its level from the session at that point. The closing newLog() drops the start-up lines,
        // so tests can compare the whole log with their own lines.
        session().CurrentLevel = level;
        session().Initialized = true;
        SaveData::Instance() = SaveData(false, unlocked, 0);
        startLevel();
        newLog();
    }
    std::string saveText() { return Storage::readText(savePath()).value_or("<none>"); }
};

// The steps bracket two delays counted from the win: the panel opens between 0.9 and 1.1 s, and
// time freezes between 2.9 and 3.2 s. The save and the rewards do not wait for either; they are
// checked before any frame runs.
TEST_F(LevelOutcomeTest, OneObjectiveWinsRatesUnlocksSavesShowsPanelThenFreezes) {
    play(1, 1);
    session().TaskComplete();
    EXPECT_EQ(newLog(), (Lines{"[info] objectives left :0", "[info] Reward # 0-> 20 Coins",
                               "[info] Reward # 1-> 2 Other"}));
    EXPECT_FALSE(active("music"));
    EXPECT_EQ(SaveData::Instance().Level, 2);
    EXPECT_NE(saveText().find("\"Level\": 2"), std::string::npos);

    runFor(0.9);
    EXPECT_FALSE(active("levelComplete"));
    EXPECT_TRUE(adCalls("show-interstitial").empty());
    runFor(0.2);
    EXPECT_TRUE(active("levelComplete"));
    EXPECT_FALSE(active("finalComplete"));
    EXPECT_EQ(adCalls("show-interstitial").size(), 1u);
    runFor(1.8);
    EXPECT_EQ(Time::timeScale(), 1);
    runFor(0.3);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(LevelOutcomeTest, TwoObjectivesAdvanceFinishPointsThenWin) {
    // Level 2 with level 5 already unlocked is a replay, so the win has nothing to unlock.
    play(2, 5);
    session().TaskComplete();
    EXPECT_EQ(newLog(), Lines{"[info] objectives left :1"});
    EXPECT_FALSE(active("fp1"));
    EXPECT_TRUE(active("fp2"));
    EXPECT_EQ(object("instruction").getComponent<TextLabel>()->text, "");
    EXPECT_EQ(gc().FinishCount, 2);
    const std::string before = saveText();

    session().TaskComplete();
    EXPECT_EQ(newLog(), Lines{"[info] objectives left :0"});  // no rewards on this level
    EXPECT_FALSE(active("fp2"));
    EXPECT_EQ(gc().FinishCount, 2);
    // Winning below the highest unlocked level changes and writes nothing.
    EXPECT_EQ(SaveData::Instance().Level, 5);
    EXPECT_EQ(saveText(), before);
    session().TaskComplete();
    EXPECT_EQ(session().Objectives, 0);  // never below 0
}

// Worked case: 54 s of 120 s is 45 %, which lies in both bands, so the later one gives 20 coins.
// 150 s is 125 %, above both bands, and gives 0, while -1 s still rates 0 % and earns the 10 coins
// of the first band.
TEST_F(LevelOutcomeTest, RewardRatingByTimeLeft) {
    play(1, 1);
    struct Case {
        float timeLeft;
        int percent, coins;
    };
    // Bands 0-50 (10 coins) and 40-100 (20 coins) over a 120 s level: the last matching band wins.
    const Case cases[] = {{120, 100, 20}, {54, 45, 20},  {30, 25, 10},
                          {0, 0, 10},     {150, 125, 0}, {-1, 0, 10}};
    for (const Case& c : cases) {
        gc().LevelTime = c.timeLeft;
        EXPECT_EQ(gc().percentTimeLeft(), c.percent) << c.timeLeft;
        EXPECT_EQ(gc().CalculateRewardAmount(0), c.coins) << c.timeLeft;
        EXPECT_EQ(gc().reward, c.coins);
    }
    // An entry the bands do not hold is reported, not thrown.
    EXPECT_EQ(gc().CalculateRewardAmount(5), 0);
    // The last case left LevelTime at -1, which rates 0 %, so band 0 is the one searched for entry
    // 5. Reading the log here also empties it for the exact comparison at the end.
    EXPECT_TRUE(logged(newLog(), "[error] Reward band 0 has no reward entry 5 !"));

    gc().level().Minutes = 0;
    gc().level().Seconds = 0;
    gc().LevelTime = 0;
    EXPECT_EQ(gc().percentTimeLeft(), 0);                    // a level whose time is 0 rates 0 %
    // The largest int times 60 does not fit an int, so the level length has to be computed in a
    // wider type.
    gc().level().Minutes = std::numeric_limits<int>::max();  // no overflow on the way
    EXPECT_EQ(gc().percentTimeLeft(), 0);

    gc().level().RewardLevels.clear();
    gc().GiveRewards();
    EXPECT_EQ(newLog(), Lines{"[error] No rewards have been defined in the inspector !"});
}

TEST_F(LevelOutcomeTest, CountdownLosesWithReasonAndSecondLossIsIgnored) {
    play(2, 2);
    // The extra 0.1 s puts the check clearly past the third tick, so the rounding of frame times
    // cannot decide the result.
    runFor(3.1);  // 9 s shown at start, one less each second
    EXPECT_EQ(gc().LevelTime, 6);
    EXPECT_EQ(object("timer").getComponent<TextLabel>()->text, "00:06");
    EXPECT_TRUE(active("countdown"));

    // This brings the total to 9.1 s, just past the tick that takes the time to 0 and reports loss
    // reason 0.
    runFor(6);
    EXPECT_EQ(session().GameStatus, "Loose");
    // A loss goes through the same objective report as a win but completes nothing, so both
    // objectives are still open.
    EXPECT_TRUE(logged(newLog(), "[info] objectives left :2"));
    EXPECT_FALSE(active("countdown"));
    EXPECT_FALSE(active("music"));
    EXPECT_TRUE(active("reason"));
    EXPECT_EQ(object("reasonText").getComponent<TextLabel>()->text, "Time is up");
    EXPECT_EQ(object("reasonIcon").getComponent<Image>()->sprite, "clock");
    EXPECT_FALSE(active("levelFailed"));
    runFor(0.6);
    EXPECT_TRUE(active("levelFailed"));
    EXPECT_FALSE(active("levelComplete"));
    EXPECT_EQ(SaveData::Instance().Level, 2);

    newLog();
    session().GameLoose(0);
    EXPECT_EQ(newLog(), Lines{"[warning] Game loose being called multiple times !"});
    runFor(2);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(gc().isScheduled("GameTimer"));  // the outcome stopped the countdown
}

// With Objectives already at 0, the loss runs the outcome a second time and takes the win branch
// again, which is why the report and the reward line each appear twice. The status is "Loose" by
// the time the panel is chosen, so the failure panel opens.
TEST_F(LevelOutcomeTest, LossAfterLastObjectiveRunsTheWinBranchThenShowsFailure) {
    play(1, 1);
    session().TaskComplete();
    session().GameLoose(0);
    // Kept in a variable because newLog() returns each line once; a second call would find nothing
    // to count.
    const Lines log = newLog();
    EXPECT_EQ(count(log, "[info] objectives left :0"), 2);
    EXPECT_EQ(count(log, "[info] Reward # 0-> 20 Coins"), 2);
    EXPECT_EQ(session().GameStatus, "Loose");
    EXPECT_FALSE(active("reason"));  // no reason on this path
    runFor(0.6);
    EXPECT_TRUE(active("levelFailed"));
}

TEST_F(LevelOutcomeTest, UnknownLossReasonIsReported) {
    play(2, 2);
    // The fixture holds one reason, at index 0, so 1 is the first index past the end and -1 checks
    // the lower bound.
    gc().SetGameOverReason(1);
    gc().SetGameOverReason(-1);
    EXPECT_EQ(newLog(), (Lines{"[error] Game over reason for index 1 does not exist !",
                               "[error] Game over reason for index -1 does not exist !"}));
    EXPECT_FALSE(active("reason"));
}

TEST_F(LevelOutcomeTest, LastPlayableLevelShowsFinalCompleteAndNextLevelStops) {
    play(3, 3);
    // Set to false so that the later check proves NextLevel() turns it back on, even when there is
    // no further level to load.
    session().animalpick = false;
    session().TaskComplete();
    runFor(1.1);
    EXPECT_TRUE(active("finalComplete"));
    EXPECT_FALSE(active("levelComplete"));
    // The win still records level 4 as unlocked although no such level can be played; NextLevel()
    // is what stops there.
    EXPECT_EQ(SaveData::Instance().Level, 4);

    gc().NextLevel();
    // Gives a wrongly requested scene load the chance to happen before the checks.
    world.frame();
    EXPECT_TRUE(session().animalpick);
    EXPECT_EQ(session().CurrentLevel, 3);
    EXPECT_FALSE(active("loading"));
}

TEST_F(LevelOutcomeTest, NextLevelRaisesTheLevelAndReloadsTheScene) {
    play(1, 3);
    gc().NextLevel();
    EXPECT_TRUE(active("loading"));
    EXPECT_EQ(session().CurrentLevel, 2);
    world.frame();  // the load happens at the end of this frame
    // The second frame is the first one of the reloaded scene. From here gc() looks up the new
    // controller, so do not hold a reference to the old one across a load.
    world.frame();
    EXPECT_EQ(SceneManager::activeName(), "Animals_Scene");
    EXPECT_EQ(gc().currentLevel, 2);
    EXPECT_TRUE(active("level2"));
}

TEST_F(LevelOutcomeTest, RetryReloadsTheSameLevel) {
    play(2, 2);
    session().GameLoose(0);
    // Both this flag and the "Loose" status are dirtied first, so that the retry has something to
    // restore.
    session().animalpick = false;
    gc().RetryLevel();
    EXPECT_TRUE(active("loading"));
    world.frame();
    world.frame();
    EXPECT_TRUE(session().animalpick);
    EXPECT_EQ(session().GameStatus, "");  // cleared by the level start
    EXPECT_EQ(gc().currentLevel, 2);
    EXPECT_EQ(gc().LevelTime, 9);
}

// Leaving through the menu completes the open objective: the count goes from 1 to 0, so the level
// counts as won and level 2 is unlocked and saved before the menu scene loads.
TEST_F(LevelOutcomeTest, MainMenuCountsTheOneOpenObjective) {
    play(1, 1);
    gc().MainMenu();
    EXPECT_TRUE(logged(newLog(), "[info] objectives left :0"));
    EXPECT_TRUE(active("loading"));
    EXPECT_EQ(adCalls("show-interstitial").size(), 1u);
    EXPECT_EQ(SaveData::Instance().Level, 2);
    EXPECT_NE(saveText().find("\"Level\": 2"), std::string::npos);
    world.frame();
    EXPECT_EQ(SceneManager::activeName(), "MainMenu");
}

TEST_F(LevelOutcomeTest, PauseHoldsTheCountdownUntilResume) {
    play(2, 2);
    gc().PauseGame();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Audio::paused());
    EXPECT_EQ(adCalls("show-interstitial").size(), 1u);
    // Frames go on while the time scale is 0, but game time does not, so three seconds' worth of
    // them cost the countdown nothing.
    runFor(3);
    EXPECT_EQ(gc().LevelTime, 9);
    gc().ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Audio::paused());
    runFor(1.05);
    EXPECT_EQ(gc().LevelTime, 8);
}

TEST_F(LevelOutcomeTest, CountdownTextShowsTwoDigitsForMinutesAndSeconds) {
    play(2, 2);
    session().Objectives = 0;  // the tick only shows the time
    struct Case {
        float timeLeft;
        const char* text;
    };
    // The sign is not a digit: a time below 0 still shows two digits on each side.
    const Case cases[] = {{119, "01:59"}, {600, "10:00"}, {6000, "100:00"}, {5.7f, "00:05"},
                          {0, "00:00"},   {-1, "00:-01"}, {-61, "-01:-01"}};
    for (const Case& c : cases) {
        gc().LevelTime = c.timeLeft;
        gc().GameTimer();
        EXPECT_EQ(gc().time, c.text) << c.timeLeft;
        EXPECT_EQ(object("timer").getComponent<TextLabel>()->text, c.text) << c.timeLeft;
    }
}

TEST_F(LevelOutcomeTest, TimerPausedHoldsTheCountdown) {
    play(2, 2);
    session().PauseTimer();
    // Long enough for two ticks, which would have left 7 if the pause had not held. Unlike
    // PauseGame(), this is asked of the session and not of the controller.
    runFor(2.1);
    EXPECT_EQ(gc().LevelTime, 9);
    session().ResumeTimer();
    runFor(1);
    EXPECT_EQ(gc().LevelTime, 8);
}

TEST_F(LevelOutcomeTest, LossTriggersReactToTheirTags) {
    struct Case {
        const char* trigger;
        const char* tag;
        bool loses;
    };
    const Case cases[] = {{"Gameover", "bus", true},        {"Gameover", "Robot", true},
                          {"Gameover", "Player", false},    {"levelfailDrelo", "Player", true},
                          {"levelfailDrelo", "bus", false}, {"levelfailDrelo", "Untagged", false}};
    play(2, 2);
    for (const Case& c : cases) {
        // A loss is ignored while the status is already "Loose", so without this the cases after
        // the first would not be judged on their own.
        session().GameStatus.clear();
        GameObject& volume = createObject(c.trigger);
        // Added by type name so the table can choose the trigger class. The enter callback is then
        // called directly, with no need for the volumes to overlap in a physics step.
        Component* trigger = volume.addComponent(c.trigger);
        GameObject& other = createObject("Other");
        other.setTag(c.tag);
        auto& collider = other.addComponent<BoxCollider>();
        trigger->onTriggerEnter(collider);
        EXPECT_EQ(session().GameStatus == "Loose", c.loses) << c.trigger << " " << c.tag;
    }
}

TEST_F(LevelOutcomeTest, CheckpointLogsAndCallsEverySubscriber) {
    play(1, 1);
    GameObject& volume = createObject("Checkpoint");
    auto& checkpoint = volume.addComponent<Checkpoint>();
    std::vector<int> calls;
    checkpoint.CheckpointActivated.push_back([&] { calls.push_back(1); });
    // The throwing subscriber sits in the middle to prove that each call is guarded separately: 1
    // and 3 both run, and the error is logged under the object, component and event names.
    checkpoint.CheckpointActivated.push_back([] { throw std::runtime_error("broken subscriber"); });
    checkpoint.CheckpointActivated.push_back([&] { calls.push_back(3); });
    auto& collider = createObject("Anything").addComponent<BoxCollider>();
    checkpoint.onTriggerEnter(collider);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(newLog(),
              (Lines{"[info] Activate",
                     "[error] Checkpoint/Checkpoint.CheckpointActivated: broken subscriber"}));
}

}  // namespace
}  // namespace rescue::sessiontest
