/*
 * Runs the level menu and the panels that depend on the chosen vehicle. At start the menu clears
 * its loading view and opens level buttons according to the saved progress. Choosing a level
 * stores it in the session and starts a routine that loads the next scene, while update draws the
 * progress from the load handle they share. Two smaller behaviours switch panels once at start by
 * the session's CurrentPlayer.
 */
#include "frontend/level_selection.h"

#include "frontend/screen_flow.h"
#include "platform/input.h"
#include "platform/scene_check.h"
#include "session/game_manager.h"
#include "session/save_load.h"

namespace rescue {

void LevelSelection::start() {
    FillBar->setValue(0);
    ScreenFlow::resumeTimeAndAudio();
    LoadingScreen->setActive(false);
    // Comes before LevelsInit, which reads the saved level. A session that is already initialised
    // is not set up again.
    if (!GameManager::Instance().Initialized) InitializeGame();
    LevelsInit();
}

void LevelSelection::update() {
    if (Input::hasBackKey() && Input::key("Back")) ScreenFlow::load(PreviousScene);
    if (async && !async->done) ScreenFlow::showProgress(*async, *FillBar);
}

void LevelSelection::InitializeGame() { SaveLoad::InitializeGame(); }

void LevelSelection::LevelsInit() {
    const int n = LevelButtons.count();
    if (Locked) {
        // LocksImage is indexed by button number, so it needs at least as many entries as
        // LevelButtons; check() reports a shorter list.
        for (int j = 0; j < n; ++j) {
            LevelButtons[j]->interactable = false;
            LocksImage[j]->setActive(true);
        }
        const int open = SaveData::Instance().Level;
        // Opens the first buttons up to the smallest of three limits: with 12 buttons, 10 playable
        // levels and a saved Level of 4, buttons 0 to 3 open; a saved Level of 15 opens 0 to 9.
        for (int j = 0; j < n && j < open && j < PlayableLevels; ++j) {
            LevelButtons[j]->interactable = true;
            LocksImage[j]->setActive(false);
        }
    } else {
        // Without locking, the saved progress is not consulted and PlayableLevels alone decides.
        for (int j = 0; j < n; ++j) {
            const bool playable = j < PlayableLevels;
            LevelButtons[j]->interactable = playable;
            LocksImage[j]->setActive(!playable);
        }
    }
}

// The level counts from 1, as code elsewhere reads Levels[CurrentLevel - 1]. It is stored before
// the load starts, so the next scene can find it.
void LevelSelection::PlayLevel(int level) {
    GameManager& session = GameManager::Instance();
    session.CurrentLevel = level;
    session.SessionStatus = 1;
    LoadingScreen->setActive(true);
    StartLevelStart();
}

// The handle is kept in a member so that update can show its progress while this routine waits
// frame by frame. An empty handle ends the wait at once.
Routine LevelSelection::LevelStart() {
    async = ScreenFlow::loadAsync(NextScene);
    LoadingScreen->setActive(true);
    while (async && !async->done) co_await nextFrame();
}

void LevelSelection::BackBtn() {
    ScreenFlow::load(PreviousScene);
    ScreenFlow::showInterstitial();
}

void LevelSelection::reflect(TypeBuilder<LevelSelection>& t) {
    t.field("LevelButtons", &LevelSelection::LevelButtons)
        .field("LocksImage", &LevelSelection::LocksImage)
        .field("Locked", &LevelSelection::Locked)
        .field("PlayableLevels", &LevelSelection::PlayableLevels)
        .field("PreviousScene", &LevelSelection::PreviousScene)
        .field("NextScene", &LevelSelection::NextScene)
        .field("LoadingScreen", &LevelSelection::LoadingScreen)
        .required()
        .field("FillBar", &LevelSelection::FillBar)
        .required();
    t.method("InitializeGame", &LevelSelection::InitializeGame)
        .method("LevelsInit", &LevelSelection::LevelsInit)
        .method("PlayLevel", &LevelSelection::PlayLevel)
        .method("LevelStart", &LevelSelection::StartLevelStart)
        .method("BackBtn", &LevelSelection::BackBtn);
}

void LevelSelection::check(const LevelSelection& self, SceneCheckReport& report) {
    if (self.LocksImage.size() < self.LevelButtons.size())
        report.problem("LocksImage", "fewer lock icons than LevelButtons");
    for (const Ref<Button>& button : self.LevelButtons)
        if (!button) report.problem("LevelButtons", "an entry is not set");
    for (const Ref<GameObject>& lock : self.LocksImage)
        if (!lock) report.problem("LocksImage", "an entry is not set");
}

RESCUE_REGISTER(LevelSelection);

// The level-select panel of each vehicle: vehicle 1 shows levelselect2, vehicle 2 levelselect1.
void Levelsactive::start() {
    const int player = GameManager::Instance().CurrentPlayer;
    // Any other player number leaves the three panels as the scene has them; within the range
    // exactly one is shown.
    if (player < 1 || player > 3) return;
    levelselect1->setActive(player == 2);
    levelselect2->setActive(player == 1);
    levelselect3->setActive(player == 3);
}

void Levelsactive::reflect(TypeBuilder<Levelsactive>& t) {
    t.field("levelselect1", &Levelsactive::levelselect1)
        .required()
        .field("levelselect2", &Levelsactive::levelselect2)
        .required()
        .field("levelselect3", &Levelsactive::levelselect3)
        .required();
}

RESCUE_REGISTER(Levelsactive);

// The controls of the chosen vehicle; vehicle 1 leaves its own panel as the scene has it.
void LevelselectonPlayer::start() {
    switch (GameManager::Instance().CurrentPlayer) {
        case 1:
            p2controls->setActive(false);
            p3controls->setActive(false);
            break;
        case 2:
        case 3: {
            // Players 2 and 3 share this branch: the flag shows p2controls for player 2 and
            // p3controls for player 3, so one of the two is always hidden.
            const bool second = GameManager::Instance().CurrentPlayer == 2;
            p1controls->setActive(false);
            p2controls->setActive(second);
            p3controls->setActive(!second);
            break;
        }
        default:
            break;
    }
}

void LevelselectonPlayer::skip() { DialougeBox->setActive(false); }

void LevelselectonPlayer::reflect(TypeBuilder<LevelselectonPlayer>& t) {
    t.field("DialougeBox", &LevelselectonPlayer::DialougeBox)
        .required()
        .field("p1controls", &LevelselectonPlayer::p1controls)
        .required()
        .field("p2controls", &LevelselectonPlayer::p2controls)
        .required()
        .field("p3controls", &LevelselectonPlayer::p3controls)
        .required();
    t.method("skip", &LevelselectonPlayer::skip);
}

RESCUE_REGISTER(LevelselectonPlayer);

}  // namespace rescue
