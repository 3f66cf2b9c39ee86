/*
 * Starts a level and keeps its vehicles, objectives and countdown in step. start takes the level
 * and vehicle choice from the GameManager session, hides everything the level may show, then turns
 * on one vehicle, the level object and the first objective, in that order. Vehicle changes go
 * through SwitchPlayer, which keeps currentPlayer and PlayerMain matched, while FinishCount
 * carries the objective progress from one ActivateFinishPoint call to the next. reflect publishes
 * the fields and methods under text names, and check reports scene data that these steps could not
 * work with.
 */
#include "session/game_controller.h"

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene_check.h"
#include "platform/time.h"
#include "session/game_manager.h"
#include "session/save_load.h"

namespace rescue {

// The steps depend on each other: InitializeLevel hides all vehicles and finish points, so it must
// run before SpawnPlayers and ActivateFinishPoint show theirs, and ActivateLevel sets LevelTime
// before the countdown begins. Time scale and audio pause are reset first, so a pause left over
// from earlier play does not carry into this level.
void GameController::start() {
    GameManager& session = GameManager::Instance();
    session.GameStatus.clear();
    Time::setTimeScale(1);
    Audio::setPaused(false);
    currentLevel = session.CurrentLevel;
    // The session's vehicle number counts from 1. It stays that way until SwitchPlayer overwrites
    // currentPlayer with an index that counts from 0.
    currentPlayer = session.CurrentPlayer;
    isTimerEnabled = level().isTimeBased;
    Game_Elements.Timer->setActive(isTimerEnabled);
    if (!session.Initialized) InitializeGame();
    InitializeLevel();
    SpawnPlayers();
    ActivateLevel();
    // An empty list must not reach ActivateFinishPoint, whose first call reads objective 0.
    if (!level().Objectives.empty()) ActivateFinishPoint();
    if (isTimerEnabled) {
        // Called once directly because the repeating call first runs a second later.
        GameTimer();
        scheduleRepeating(&GameController::GameTimer, 1, 1);
    }
}

void GameController::update() {
    // The back key is polled only where the platform has one. This opens the dialogue and does not
    // close it.
    if (Input::hasBackKey() && Input::key("Back")) ExitDialogue->setActive(true);
}

void GameController::InitializeGame() { SaveLoad::InitializeGame(); }

// Puts the level into a hidden starting state. Missing vehicles, objectives or rewards are logged
// and the rest of the setup still runs.
void GameController::InitializeLevel() {
    Time::setTimeScale(1);
    Game_Dialogues& ui = Game_Elements;
    // The list holds pointers to the references, so the loop works on the panels' own fields
    // without copying them. Timer is absent because start has already set it from isTimerEnabled.
    for (Ref<GameObject>* panel : {&ui.LevelComplete, &ui.FinalComplete, &ui.LevelFailed,
                                   &ui.GameExit, &ui.LoadingScreen, &ui.PauseMenu, &ui.HelpScreen})
        (*panel)->setActive(false);
    if (Players.empty()) {
        Log::error("No Players have been assigned in the inspector !");
    } else {
        for (auto& player : Players) {
            player.PlayerObject->setActive(false);
            setControls(player, false);
        }
    }
    Level_Data& data = level();
    if (data.Objectives.empty()) {
        Log::error("No Objectives have been defined in the inspector !");
    } else {
        for (int i = 0; i < data.Objectives.count(); ++i) {
            const Objectives_Info& objective = data.Objectives[i];
            // A finish point is optional here. All are hidden so that ActivateFinishPoint can
            // reveal them one at a time.
            if (objective.FinishPoint) objective.FinishPoint->setActive(false);
            if (objective.Instruction.empty())
                Log::warning("Please write insctruction for Level->",
                             GameManager::Instance().CurrentLevel, " Objective->", i + 1,
                             " in the inspector !");
        }
    }
    // Despite its name, SetPlayerPosition moves any object, here the level's items.
    for (auto& item : data.Items) SetPlayerPosition(item.Item, item.SpawnPoint);
    if (data.GiveReward && data.RewardLevels.empty())
        Log::error("No Rewards have been defined in the inspector !");
}

void GameController::SpawnPlayers() {
    // No message here, since InitializeLevel has already logged the empty list.
    if (Players.empty()) return;
    // A vehicle number below 1 is refused like one above the list: a start cut short by an
    // index error would leave the level without objectives or countdown.
    if (currentPlayer < 1 || currentPlayer > Players.count()) {
        Log::error("Player->", currentPlayer, " has not been assigned in the inspector !");
        return;
    }
    Level_Data& data = level();
    // The primary index counts from 0 and is checked even when the session's choice replaces it
    // below. A bad one leaves the main vehicle unplaced, but secondary vehicles are still handled.
    const int primary = data.PrimaryPlayer.PlayerIndex;
    if (primary < 0 || primary >= Players.count()) {
        Log::error("Player at Index->", primary, " has not been assigned in the inspector !");
    } else {
        // A level started from a selection screen places the chosen vehicle instead.
        const int chosen = GameManager::Instance().SessionStatus == 1 ? currentPlayer - 1 : primary;
        // The chosen vehicle takes the primary spawn point whichever vehicle it is. With
        // SessionStatus 1 and currentPlayer 3, chosen is 2, so Players[2] is placed there. It is
        // moved while still hidden, then shown by SwitchPlayer.
        SetPlayerPosition(Players[chosen].PlayerObject, data.PrimaryPlayer.SpawnPoint);
        SwitchPlayer(chosen, true);
    }
    if (!data.EnableSecondarySpawns) return;
    if (data.SecondaryPlayers.empty()) {
        Log::warning("You have not specified any secondary players for Level->", currentLevel);
        return;
    }
    // Secondary vehicles are only placed, not activated: they stay hidden, as InitializeLevel left
    // them, until something switches to them. A refused entry is logged and the loop goes on to
    // the next.
    for (auto& secondary : data.SecondaryPlayers) {
        const int index = secondary.PlayerIndex;
        if (index == primary)
            Log::error("Secondary player at Index->", index, " already specified as primary !");
        else if (index < 0 || index >= Players.count())
            Log::error("Player at Index->", index, " has not been assigned in the inspector !");
        else
            SetPlayerPosition(Players[index].PlayerObject, secondary.SpawnPoint);
    }
}

void GameController::ActivateLevel() {
    Level_Data& data = level();
    data.LevelObject->setActive(true);
    // Gives the session the number of objectives in this level.
    GameManager::Instance().Objectives = data.Objectives.count();
    LevelTime = data.levelTime();
}

// Each call moves one objective forward. With three objectives and FinishCount starting at 0, the
// first three calls show points 0, 1 and 2, hiding the one before, and leave FinishCount at 1, 2
// and 3. The fourth finds k equal to n, hides point 2 and changes nothing else.
void GameController::ActivateFinishPoint() {
    auto& objectives = level().Objectives;
    const int k = FinishCount;
    const int n = objectives.count();
    // Objectives without a finish point are skipped, so their instruction still appears and the
    // count still advances.
    auto show = [&](int i, bool shown) {
        if (auto& point = objectives[i].FinishPoint) point->setActive(shown);
    };
    if (k == 0) {
        show(0, true);
        ShowInstruction();
    } else if (k == n) {
        show(n - 1, false);
    } else {
        show(k - 1, false);
        show(k, true);
        ShowInstruction();
    }
}

void GameController::ShowInstruction() {
    // FinishCount is used as the index before it grows, so afterwards it is the number of
    // objectives shown so far, and the current one is at FinishCount - 1.
    Game_Elements.InstructionText->text = level().Objectives[FinishCount].Instruction;
    ++FinishCount;
}

// Copies position and rotation only; scale and parent stay as they are. Both references must be
// set.
void GameController::SetPlayerPosition(Ref<GameObject> Player, Ref<Transform> Position) {
    Transform& target = Player->transform();
    target.setPosition(Position->position());
    target.setRotation(Position->rotation());
}

void GameController::SwitchPlayer(int PlayerIndex, bool isActive) {
    // A negative index is refused too, before the current vehicle is hidden.
    if (PlayerIndex < 0 || PlayerIndex > Players.count() - 1) {
        Log::error("Player at index-> ", PlayerIndex, " does not exist !");
        return;
    }
    // Must come before ActivatePlayer, which replaces PlayerMain: the vehicle to hide is still the
    // old one here. On the first switch PlayerMain may be unset and there is nothing to hide.
    // Switching to the same vehicle hides it and shows it again.
    if (PlayerMain) DeactivatePlayer(PlayerIndex, isActive);
    currentPlayer = PlayerIndex;
    SwitchControls();
    ActivatePlayer(currentPlayer);
}

// The index is ignored because PlayerMain already names the vehicle being left. With isActive
// false that vehicle stays visible, though SwitchControls still takes its controls away.
void GameController::DeactivatePlayer(int, bool isActive) {
    if (isActive) PlayerMain->setActive(false);
}

// Leaves exactly one control group usable, the one at currentPlayer, so currentPlayer must already
// hold the new index. Other vehicles lose their controls but are not hidden here.
void GameController::SwitchControls() {
    for (int i = 0; i < Players.count(); ++i) {
        auto& player = Players[i];
        if (i == currentPlayer) player.PlayerObject->setActive(true);
        setControls(player, i == currentPlayer);
    }
}

void GameController::ActivatePlayer(int PlayerIndex) {
    PlayerMain = Players[PlayerIndex].PlayerObject;
    PlayerMain->setActive(true);
}

// The group is made transparent instead of being deactivated. Touch blocking goes off with it,
// otherwise an invisible group could still catch touches meant for the one in use.
void GameController::setControls(const Player_Attributes& player, bool shown) {
    ControlGroup& controls = *player.PlayerControls;
    controls.alpha = shown ? 1.0f : 0.0f;
    controls.interactable = shown;
    controls.blocksTouches = shown;
}

void GameController::reflect(TypeBuilder<GameController>& t) {
    t.field("PreviousScene", &GameController::PreviousScene)
        .field("NextScene", &GameController::NextScene)
        .field("Players", &GameController::Players)
        .field("Game_Elements", &GameController::Game_Elements)
        .field("SFX_Elements", &GameController::SFX_Elements)
        .field("PlayableLevels", &GameController::PlayableLevels)
        .field("Levels", &GameController::Levels)
        .field("ReasonBased", &GameController::ReasonBased)
        .field("States", &GameController::States)
        .field("GameWinDelay", &GameController::GameWinDelay)
        .field("GameLooseDelay", &GameController::GameLooseDelay)
        .field("ExitDialogue", &GameController::ExitDialogue)
        .required()
        .field("PlayerMain", &GameController::PlayerMain)
        .field("currentLevel", &GameController::currentLevel)
        .field("currentPlayer", &GameController::currentPlayer)
        .field("FinishCount", &GameController::FinishCount)
        .field("isTimerEnabled", &GameController::isTimerEnabled)
        .field("TimerPaused", &GameController::TimerPaused)
        .field("LevelTime", &GameController::LevelTime)
        .field("minutes", &GameController::minutes)
        .field("seconds", &GameController::seconds)
        .field("time", &GameController::time)
        .field("reward", &GameController::reward);
    // The text names are separate from the C++ names: "CalculateRewardAmount" runs RateReward and
    // "OnLevelStatus" runs StartOnLevelStatus. Code that finds methods by text depends on these
    // strings, so keep them when renaming a member.
    t.method("InitializeGame", &GameController::InitializeGame)
        .method("InitializeLevel", &GameController::InitializeLevel)
        .method("SpawnPlayers", &GameController::SpawnPlayers)
        .method("ActivateLevel", &GameController::ActivateLevel)
        .method("ActivateFinishPoint", &GameController::ActivateFinishPoint)
        .method("ShowInstruction", &GameController::ShowInstruction)
        .method("SetPlayerPosition", &GameController::SetPlayerPosition)
        .method("SwitchPlayer", &GameController::SwitchPlayer)
        .method("DeactivatePlayer", &GameController::DeactivatePlayer)
        .method("SwitchControls", &GameController::SwitchControls)
        .method("ActivatePlayer", &GameController::ActivatePlayer)
        .method("GameTimer", &GameController::GameTimer)
        .method("OnLevelCheck", &GameController::OnLevelCheck)
        .method("GiveRewards", &GameController::GiveRewards)
        .method("CalculateRewardAmount", &GameController::RateReward)
        .method("SetGameOverReason", &GameController::SetGameOverReason)
        .method("DisableAudio", &GameController::DisableAudio)
        .method("OnLevelStatus", &GameController::StartOnLevelStatus)
        .method("UpdateLevel", &GameController::UpdateLevel)
        .method("PauseGame", &GameController::PauseGame)
        .method("ResumeGame", &GameController::ResumeGame)
        .method("RetryLevel", &GameController::RetryLevel)
        .method("NextLevel", &GameController::NextLevel)
        .method("MainMenu", &GameController::MainMenu);
}

RESCUE_REGISTER(GameController);

// What the controller expects of its scene: the panels it shows and hides, one record per level
// with at least one objective, every vehicle with its object and controls.
void GameController::check(const GameController& gc, SceneCheckReport& report) {
    if (!gc.gameObject().compareTag("GameController"))
        report.problem("", "the object must be tagged \"GameController\"");
    if (gc.Levels.empty()) report.problem("Levels", "no level records");
    // Fewer playable levels than records is accepted; only a number above the record count is
    // reported.
    if (gc.PlayableLevels > gc.Levels.count())
        report.problem("PlayableLevels", "is above the number of level records");
    const Game_Dialogues& ui = gc.Game_Elements;
    // Each name completes the path "Game_Elements.NAME" in the report, so it must match the
    // field's name. A new panel needs a row here to be checked.
    const std::pair<const char*, bool> panels[] = {
        {"LevelComplete", bool(ui.LevelComplete)}, {"FinalComplete", bool(ui.FinalComplete)},
        {"LevelFailed", bool(ui.LevelFailed)},     {"GameExit", bool(ui.GameExit)},
        {"PauseMenu", bool(ui.PauseMenu)},         {"HelpScreen", bool(ui.HelpScreen)},
        {"LoadingScreen", bool(ui.LoadingScreen)}, {"Timer", bool(ui.Timer)},
        {"Timer_txt", bool(ui.Timer_txt)},         {"InstructionText", bool(ui.InstructionText)},
    };
    for (auto& [name, set] : panels)
        if (!set) report.problem(std::string("Game_Elements.") + name, "not set");
    if (gc.ReasonBased && (!ui.ReasonObject || !ui.GameOverLogo || !ui.GameOverText))
        report.problem("Game_Elements",
                       "ReasonBased needs ReasonObject, GameOverLogo and GameOverText");
    if (!gc.SFX_Elements.CountDown) report.problem("SFX_Elements.CountDown", "not set");
    for (int i = 0; i < gc.Players.count(); ++i) {
        const auto& p = gc.Players[i];
        const std::string at = "Players[" + std::to_string(i) + "]";
        if (!p.PlayerObject) report.problem(at + ".PlayerObject", "not set");
        if (!p.PlayerControls) report.problem(at + ".PlayerControls", "not set");
    }
    for (int l = 0; l < gc.Levels.count(); ++l) {
        const Level_Data& data = gc.Levels[l];
        const std::string at = "Levels[" + std::to_string(l) + "]";
        if (!data.LevelObject) report.problem(at + ".LevelObject", "not set");
        if (data.Objectives.empty()) report.problem(at + ".Objectives", "no objectives");
        const int primary = data.PrimaryPlayer.PlayerIndex;
        // Skipped while Players is empty, because then every index would be reported.
        if (!gc.Players.empty() && (primary < 0 || primary >= gc.Players.count()))
            report.problem(at + ".PrimaryPlayer.PlayerIndex", "is not an index of Players");
        if (!data.PrimaryPlayer.SpawnPoint)
            report.problem(at + ".PrimaryPlayer.SpawnPoint", "not set");
        if ((data.isTimeBased || data.GiveReward) && data.levelTime() <= 0)
            report.problem(at, "a countdown or reward rating needs a level time above 0");
        // The first band sets the expected number of entries. With bands of 3, 3 and 2 entries,
        // only RewardLevels[2] is reported. Without bands the loop does not run.
        const int entries = data.RewardLevels.empty() ? 0 : data.RewardLevels[0].RewardInfo.count();
        for (int b = 0; b < data.RewardLevels.count(); ++b)
            if (data.RewardLevels[b].RewardInfo.count() != entries)
                report.problem(at + ".RewardLevels[" + std::to_string(b) + "].RewardInfo",
                               "every band must list the same reward entries");
    }
}

}  // namespace rescue
