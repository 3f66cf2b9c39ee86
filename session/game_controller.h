#pragma once
// The level controller of a level scene (on the object tagged "GameController"): level start,
// vehicle switching, the countdown, the objective check, rewards, the outcome and the panel
// buttons. Level start and switching are in game_controller.cpp, the outcome in
// game_controller_outcome.cpp.
#include <string>

#include "platform/behaviour.h"
#include "session/level_data.h"

namespace rescue {

class GameController : public Behaviour {
  public:
    Scenes PreviousScene = Scenes::SplashScreen;
    Scenes NextScene = Scenes::SplashScreen;
    List<Player_Attributes> Players;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    int PlayableLevels = 6;
    List<Level_Data> Levels;
    bool ReasonBased = false;
    List<GameOver> States;
    float GameWinDelay = 0;
    float GameLooseDelay = 0;
    Ref<GameObject> ExitDialogue;
    Ref<GameObject> PlayerMain;
    int currentLevel = 0;
    // The session's vehicle number (from 1) at start; the index (from 0) once one is switched in.
    int currentPlayer = 0;
    int FinishCount = 0;
    bool isTimerEnabled = false;
    bool TimerPaused = false;
    float LevelTime = 0;
    int minutes = 0;
    int seconds = 0;
    std::string time;
    int reward = 0;

    // Level start: runs once, before the first frame callback; every scene reference is set.
    void start() override;
    // The device Back key opens the exit dialog.
    void update() override;

    void InitializeGame();
    void InitializeLevel();
    void SpawnPlayers();
    void ActivateLevel();
    void ActivateFinishPoint();
    void ShowInstruction();
    void SetPlayerPosition(Ref<GameObject> Player, Ref<Transform> Position);
    void SwitchPlayer(int PlayerIndex, bool isActive);
    void DeactivatePlayer(int PlayerIndex, bool isActive);
    void SwitchControls();
    void ActivatePlayer(int PlayerIndex);

    void GameTimer();
    void OnLevelCheck(int reasonIndex);
    void GiveRewards();
    int CalculateRewardAmount(int index);
    // Bound by name: the amount is left in `reward`.
    void RateReward(int index) { CalculateRewardAmount(index); }
    void SetGameOverReason(int reasonIndex);
    void DisableAudio();
    Routine OnLevelStatus();
    void StartOnLevelStatus() { startRoutine(OnLevelStatus()); }
    void UpdateLevel();

    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    void NextLevel();
    void MainMenu();

    // The record of the level being played.
    Level_Data& level() { return Levels[currentLevel - 1]; }
    // Truncated percent of the level time left, as the reward rating sees it.
    int percentTimeLeft();

    static void reflect(TypeBuilder<GameController>& t);
    static void check(const GameController& self, SceneCheckReport& report);

  private:
    void advanceObjective();
    static void setControls(const Player_Attributes& player, bool shown);
    static void showInterstitial();
};

}  // namespace rescue
