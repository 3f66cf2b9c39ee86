/*
 * Turns the saved progress level into unlocked vehicles, lets the player page through them and
 * hands the choice to the next scene. `current` is the shared state: Previous() and Next() move
 * it, GetPlayerInfo() redraws everything from it, and PlayLevel() stores it in GameManager, where
 * helicoptermode reads it back. PlayLevel() also starts the LevelStart() routine, which fills
 * `async`; from then on update() moves the loading bar until the load is done.
 */
#include "frontend/player_selection.h"

#include "frontend/screen_flow.h"
#include "platform/scene_check.h"
#include "session/game_manager.h"
#include "session/save_load.h"

namespace rescue {

void Selection_Elements::reflect(Fields<Selection_Elements>& f) {
    f.field("LoadingScreen", &Selection_Elements::LoadingScreen)
        .field("FillBar", &Selection_Elements::FillBar)
        .field("Speed_Bar", &Selection_Elements::Speed_Bar)
        .field("Handling_Bar", &Selection_Elements::Handling_Bar)
        .field("Acceleration_Bar", &Selection_Elements::Acceleration_Bar)
        .field("InfoText", &Selection_Elements::InfoText)
        .field("PlayBtn", &Selection_Elements::PlayBtn)
        .field("NextBtn", &Selection_Elements::NextBtn)
        .field("PrevBtn", &Selection_Elements::PrevBtn)
        .field("IsUnlocl_Ambulance2", &Selection_Elements::IsUnlocl_Ambulance2)
        .field("IsUnlocl_Ambulance3", &Selection_Elements::IsUnlocl_Ambulance3)
        .field("LockImage", &Selection_Elements::LockImage)
        .field("TextOnLock_mode", &Selection_Elements::TextOnLock_mode)
        .field("Ambulance2", &Selection_Elements::Ambulance2)
        .field("Ambulance3", &Selection_Elements::Ambulance3);
}

void PlayerAttributes::reflect(Fields<PlayerAttributes>& f) {
    f.field("Info", &PlayerAttributes::Info)
        .field("PlayerObject", &PlayerAttributes::PlayerObject)
        .field("Speed", &PlayerAttributes::Speed)
        .field("Handling", &PlayerAttributes::Handling)
        .field("Acceleration", &PlayerAttributes::Acceleration)
        .field("Locked", &PlayerAttributes::Locked)
        .field("LevelRequired", &PlayerAttributes::LevelRequired);
}

void PlayerSelection::start() {
    if (!GameManager::Instance().Initialized) InitializeGame();
    Selection_Elements& ui = Selection_UI;
    // Read after InitializeGame(), because on the first entry of a run the saved level is only
    // there once the progress has been loaded.
    const int level = SaveData::Instance().Level;
    // Only ever set here: the scene may have unlocked a vehicle already.
    if (level > ui.Ambulance2) ui.IsUnlocl_Ambulance2 = true;
    // The comparison is strict: with Ambulance3 at 4, a level of 4 leaves the vehicle locked and 5
    // unlocks it. Both flags must be settled before GetPlayerInfo() below, which reads them to
    // choose between play button and lock.
    if (level > ui.Ambulance3) ui.IsUnlocl_Ambulance3 = true;
    ScreenFlow::resumeTimeAndAudio();
    ui.FillBar->setValue(0);
    ui.LoadingScreen->setActive(false);
    GetPlayerInfo();
}

void PlayerSelection::update() {
    // `async` is null until LevelStart() has run and also when NextScene names no scene, hence the
    // test before `done` is read.
    if (async && !async->done) ScreenFlow::showProgress(*async, *Selection_UI.FillBar);
}

void PlayerSelection::InitializeGame() { SaveLoad::InitializeGame(); }

void PlayerSelection::showPlayable(bool playable) {
    Selection_UI.PlayBtn->setActive(playable);
    Selection_UI.LockImage->setActive(!playable);
    Selection_UI.TextOnLock_mode->setActive(!playable);
}

// Redraws the whole page from `current`, which must be a valid index into Players. Call it after
// each change of `current` or of the unlock flags, since nothing else refreshes the buttons, bars
// and text.
void PlayerSelection::GetPlayerInfo() {
    Selection_Elements& ui = Selection_UI;
    const int c = current;
    if (c == 0)
        showPlayable(true);
    else if (c == 1)
        showPlayable(ui.IsUnlocl_Ambulance2);
    else if (c == 2)
        showPlayable(ui.IsUnlocl_Ambulance3);

    // The others are hidden first and the chosen one is activated afterwards, so an object shared
    // by two entries still ends up visible.
    for (int i = 0; i < Players.count(); ++i)
        if (i != c) Players[i].PlayerObject->setActive(false);
    PlayerAttributes& shown = Players[c];
    shown.PlayerObject->setActive(true);

    // The cast comes before the division: a rating of 75 gives 0.75, while integer division would
    // give 0 for every rating below 100.
    ui.Speed_Bar->setFillAmount(static_cast<float>(shown.Speed) / 100);
    ui.Handling_Bar->setFillAmount(static_cast<float>(shown.Handling) / 100);
    ui.Acceleration_Bar->setFillAmount(static_cast<float>(shown.Acceleration) / 100);

    // Locked decides only the info text; the play button follows the unlock flags above. With
    // LevelRequired at 5, level 4 shows Info and level 5 clears the label.
    shown.Locked = SaveData::Instance().Level < shown.LevelRequired;
    ui.InfoText->text = shown.Locked ? shown.Info : std::string();

    // Next is hidden on the last entry, the first one included when it is the only one.
    ui.PrevBtn->setActive(c > 0);
    // With three vehicles the limit is 2, so Next shows on entries 0 and 1 and disappears on entry
    // 2.
    ui.NextBtn->setActive(c < Players.count() - 1);
}

void PlayerSelection::Previous() {
    if (current > 0) --current;
    GetPlayerInfo();
}

void PlayerSelection::Next() {
    if (current < Players.count() - 1) ++current;
    GetPlayerInfo();
}

void PlayerSelection::PlayLevel() {
    GameManager& session = GameManager::Instance();
    session.SessionStatus = 1;
    // The session counts vehicles from 1 while `current` counts from 0: the second entry, index 1,
    // is stored as 2, the value for which helicoptermode shows its objects.
    session.CurrentPlayer = current + 1;
    StartLevelStart();
}

Routine PlayerSelection::LevelStart() {
    // Kept in the member, not in a local, because update() reads the same load to move the bar
    // while this routine waits for it to finish.
    async = ScreenFlow::loadAsync(NextScene);
    Selection_UI.LoadingScreen->setActive(true);
    while (async && !async->done) co_await nextFrame();
}

void PlayerSelection::BackBtn() {
    ScreenFlow::load(PreviousScene);
    ScreenFlow::showInterstitial();
}

void PlayerSelection::reflect(TypeBuilder<PlayerSelection>& t) {
    t.field("Selection_UI", &PlayerSelection::Selection_UI)
        .field("Players", &PlayerSelection::Players)
        .required()
        .field("PreviousScene", &PlayerSelection::PreviousScene)
        .field("NextScene", &PlayerSelection::NextScene)
        .field("current", &PlayerSelection::current);
    // The name LevelStart is bound to StartLevelStart, since the coroutine has to go through
    // startRoutine() to run.
    t.method("InitializeGame", &PlayerSelection::InitializeGame)
        .method("GetPlayerInfo", &PlayerSelection::GetPlayerInfo)
        .method("Previous", &PlayerSelection::Previous)
        .method("Next", &PlayerSelection::Next)
        .method("PlayLevel", &PlayerSelection::PlayLevel)
        .method("LevelStart", &PlayerSelection::StartLevelStart)
        .method("BackBtn", &PlayerSelection::BackBtn);
}

void PlayerSelection::check(const PlayerSelection& self, SceneCheckReport& report) {
    // GetPlayerInfo() switches the object of every entry on or off, so a single unset one matters
    // even if that vehicle is never chosen.
    for (const PlayerAttributes& p : self.Players)
        if (!p.PlayerObject) report.problem("Players", "a vehicle's PlayerObject is not set");
}

RESCUE_REGISTER(PlayerSelection);

void helicoptermode::start() {
    const int player = GameManager::Instance().CurrentPlayer;
    // For a session value other than 1 or 2 the objects keep the state the scene gave them.
    if (player != 1 && player != 2) return;
    for (const Ref<GameObject>& o : Array) o->setActive(player == 2);
}

void helicoptermode::reflect(TypeBuilder<helicoptermode>& t) {
    t.field("Array", &helicoptermode::Array);
}

RESCUE_REGISTER(helicoptermode);

// Fetching the session creates it when nothing has yet.
void PlayerSelect::start() { static_cast<void>(GameManager::Instance()); }
void Busselection::start() { static_cast<void>(GameManager::Instance()); }

RESCUE_REGISTER(PlayerSelect);
RESCUE_REGISTER(Busselection);

}  // namespace rescue
