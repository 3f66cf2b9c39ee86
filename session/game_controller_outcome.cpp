// The level controller while the level runs and when it ends: countdown, objective check,
// rewards, the outcome routine and the panel buttons.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ads/mediation.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "session/game_controller.h"
#include "session/game_manager.h"
#include "session/save_load.h"

namespace rescue {

namespace {
// Truncation toward zero of a value that may lie outside int (a huge or broken level time).
int truncated(float v) {
    // Infinity and NaN become 0 here, because std::clamp passes NaN through and converting it to
    // int is undefined.
    if (!std::isfinite(v)) return 0;
    // Both bounds lie inside the int range, so the cast is defined for a value of any size. The
    // fraction is dropped toward zero: 37.5 gives 37 and -3.7 gives -3.
    return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

// At least two digits, zero-padded; a minus sign comes before them and is not one of them.
std::string twoDigits(int v) {
    char text[16];
    // The sign is printed apart from the digits, so -5 gives "-05", 4 gives "04" and 125 stays
    // "125". llabs works in long long, where the absolute value of the lowest int still fits.
    std::snprintf(text, sizeof text, "%s%02lld", v < 0 ? "-" : "", std::llabs(v));
    return text;
}

void loadScene(Scenes scene) {
    const std::string name = sceneName(scene);
    if (name.empty()) {
        Log::error("Scene value ", static_cast<int>(scene), " names no scene");
        return;
    }
    SceneManager::load(name);
}
}  // namespace

void GameController::showInterstitial() {
    if (Mediation::Instance)
        Mediation::Instance->ShowInterstitial();
    else
        Log::error("No ad layer (Mediation) to show an interstitial");
}

// Each unpaused call takes one second off LevelTime and redraws the clock: 65 becomes 64, shown as
// "01:04". Once the level is lost or no objective is left, the time stands still but the text is
// still written.
void GameController::GameTimer() {
    if (TimerPaused) return;
    GameManager& session = GameManager::Instance();
    if (LevelTime >= 0 && !session.lost() && session.Objectives > 0) LevelTime -= 1;
    const int t = truncated(LevelTime);
    minutes = t / 60;
    seconds = t % 60;
    time = twoDigits(minutes) + ":" + twoDigits(seconds);
    Game_Elements.Timer_txt->text = time;
    GameObject& countDown = *SFX_Elements.CountDown;
    // The countdown object is on from 7 down to 1. With no objectives left it is switched off
    // again at once.
    if (LevelTime > 0 && LevelTime <= 7) {
        countDown.setActive(true);
        if (session.Objectives <= 0) countDown.setActive(false);
    } else if (LevelTime == 0 && !session.lost() && session.Objectives > 0) {
        countDown.setActive(false);
        // The call comes back into this controller before it returns: GameLoose sets the loss
        // status and then runs OnLevelCheck(0), so index 0 of States is the reason for running out
        // of time.
        session.GameLoose(0);
    }
}

void GameController::advanceObjective() {
    if (!level().Objectives.empty())
        ActivateFinishPoint();
    else
        Log::warning("No Objectives have been defined in the inspector !");
}

// GameManager calls this after it has changed the counter or the status, and the branch is chosen
// from those two values alone. With 2 objectives left and no loss, the next finish point is
// activated and the level goes on.
void GameController::OnLevelCheck(int reasonIndex) {
    GameManager& session = GameManager::Instance();
    Log::info("objectives left :", session.Objectives);
    if (session.Objectives >= 1 && !session.lost()) {
        advanceObjective();
        return;
    }
    if (session.Objectives != 0) {
        if (session.lost()) {
            DisableAudio();
            if (ReasonBased) SetGameOverReason(reasonIndex);
            startRoutine(OnLevelStatus());
        }
        return;
    }
    advanceObjective();
    // Rewards are rated before the outcome routine starts, from the LevelTime left at this moment.
    if (level().GiveReward) GiveRewards();
    DisableAudio();
    startRoutine(OnLevelStatus());
}

void GameController::DisableAudio() {
    for (auto& music : SFX_Elements.BGMusicLoops) music->setActive(false);
}

void GameController::SetGameOverReason(int reasonIndex) {
    // An index outside States leaves the reason panel untouched. The caller still starts the
    // outcome routine, so a wrong index costs only the reason.
    if (reasonIndex < 0 || reasonIndex >= States.count()) {
        Log::error("Game over reason for index ", reasonIndex, " does not exist !");
        return;
    }
    const GameOver& reason = States[reasonIndex];
    Game_Elements.ReasonObject->setActive(true);
    Game_Elements.GameOverLogo->sprite = reason.Icon;
    Game_Elements.GameOverText->text = reason.Reason;
}

// With 45 of 120 seconds left the ratio is 37.5, returned as 37. As the result is whole, bands
// 0-49 and 50-100 leave no gap: 49.9 counts as 49.
int GameController::percentTimeLeft() {
    const float total = level().levelTime();
    if (total == 0) return 0;  // a level whose time is 0 rates 0 %
    return truncated(LevelTime / total * 100.0f);
}

// Every band is tried, so where bands overlap the last match wins: at 50 percent, bands 0-50 and
// 50-100 give the amount of the second. If none matches, the reset to 0 stands and no amount from
// an earlier call survives.
int GameController::CalculateRewardAmount(int index) {
    const int p = percentTimeLeft();
    reward = 0;
    auto& bands = level().RewardLevels;
    for (int b = 0; b < bands.count(); ++b) {
        const Reward_Data& band = bands[b];
        if (band.MinTime > p || p > band.MaxTime) continue;
        // A band missing the entry would end the whole outcome; it is reported and skipped.
        if (index < 0 || index >= band.RewardInfo.count()) {
            Log::error("Reward band ", b, " has no reward entry ", index, " !");
            continue;
        }
        reward = band.RewardInfo[index].RewardAmount;
    }
    return reward;
}

void GameController::GiveRewards() {
    auto& bands = level().RewardLevels;
    if (bands.empty() || bands[0].RewardInfo.empty()) {
        Log::error("No rewards have been defined in the inspector !");
        return;
    }
    // The first band sets the number and types of the entries, while the amounts come from the
    // band that fits the time left. Entry i must therefore mean the same type in every band. After
    // the loop `reward` holds the amount of the last entry rated, not a sum.
    const int entries = bands[0].RewardInfo.count();
    for (int i = 0; i < entries; ++i) {
        const RewardTypes type = bands[0].RewardInfo[i].RewardType;
        if (type != RewardTypes::Coins && type != RewardTypes::Other) continue;
        const int amount = CalculateRewardAmount(i);
        Log::info("Reward # ", i, "-> ", amount, " ", rewardTypeName(type));
    }
}

Routine GameController::OnLevelStatus() {
    cancelSchedules();
    GameManager& session = GameManager::Instance();
    session.PauseTimer();
    SFX_Elements.CountDown->setActive(false);
    if (session.lost()) {
        // The qualifier is needed: inside this class plain `seconds` is the int member that
        // GameTimer fills.
        co_await rescue::seconds(GameLooseDelay);
        Game_Elements.LevelFailed->setActive(true);
    } else {
        // Progress is saved before the wait, so it doesn't depend on the delay running to its end.
        UpdateLevel();
        co_await rescue::seconds(GameWinDelay);
        (currentLevel == PlayableLevels ? Game_Elements.FinalComplete : Game_Elements.LevelComplete)
            ->setActive(true);
    }
    showInterstitial();
    co_await rescue::seconds(2);
    Time::setTimeScale(0);
}

// Progress moves only when the level just won is the one it stands at. With progress at 3, winning
// level 3 stores 4, while winning level 2 again changes and saves nothing.
void GameController::UpdateLevel() {
    SaveData& progress = SaveData::Instance();
    if (currentLevel != progress.Level) return;
    progress.Level = currentLevel + 1;
    SaveLoad::SaveProgress();
}

void GameController::PauseGame() {
    showInterstitial();
    Time::setTimeScale(0);
    Audio::setPaused(true);
}

void GameController::ResumeGame() {
    Time::setTimeScale(1);
    Audio::setPaused(false);
}

void GameController::RetryLevel() {
    Game_Elements.LoadingScreen->setActive(true);
    // The session outlives the scene load, so this flag has to be put back by hand for the new
    // attempt.
    GameManager::Instance().animalpick = true;
    // A scene outside the build list (an inline test scene) is reloaded by its name.
    const int index = SceneManager::activeIndex();
    if (index >= 0)
        SceneManager::load(index);
    else
        SceneManager::load(SceneManager::activeName());
}

void GameController::NextLevel() {
    GameManager& session = GameManager::Instance();
    session.animalpick = true;
    if (currentLevel == PlayableLevels) return;
    // The next level is chosen in the session object, which survives the load; this controller's
    // own currentLevel stays as it is. On the last playable level the return above comes first, so
    // the number never passes PlayableLevels here.
    ++session.CurrentLevel;
    Game_Elements.LoadingScreen->setActive(true);
    loadScene(NextScene);
}

void GameController::MainMenu() {
    Game_Elements.LoadingScreen->setActive(true);
    showInterstitial();
    GameManager::Instance().TaskComplete();
    loadScene(PreviousScene);
}

}  // namespace rescue
