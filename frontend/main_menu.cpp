/*
 * Menu buttons, saved progress and ads meet here, with the real work handed to SaveLoad,
 * SceneManager, ScreenFlow, App and the Mediation object. awake() requests the ads and start()
 * then shows the banner, so the requests come before the display. start() loads the progress only
 * while GameManager reports that it is not initialized, so the menu can be entered again without a
 * reload. The ad calls pass through ads(), so a scene without Mediation logs an error and the menu
 * goes on working.
 */
#include "frontend/main_menu.h"

#include "ads/mediation.h"
#include "frontend/screen_flow.h"
#include "frontend/web_links.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "session/game_manager.h"
#include "session/save_load.h"

namespace rescue {

namespace {
// The ad layer, or nullptr after logging that `operation` has none to go through.
Mediation* ads(const char* operation) {
    Mediation* m = Mediation::Instance.tryGet();
    if (!m) Log::error("MainMenu.", operation, ": there is no Mediation object");
    return m;
}
}  // namespace

void MainMenu::awake() {
    if (Mediation* m = ads("awake")) {
        m->LoadConsent();
        m->RequestBanner();
        m->RequestInterstitial();
        m->RequestRewarded();
    }
}

void MainMenu::start() {
    if (Mediation* m = ads("start")) m->ShowBanner();
    ScreenFlow::resumeTimeAndAudio();
    if (!GameManager::Instance().Initialized) InitializeGame();
    InitializeUI();
}

void MainMenu::update() {
    // hasBackKey() is tested first, so the key is not queried on a device without one. The
    // activation repeats on every frame the key is down, and update() never closes the dialog.
    if (Input::hasBackKey() && Input::key("Back")) ExitDialogue->setActive(true);
}

void MainMenu::InitializeGame() { SaveLoad::InitializeGame(); }

void MainMenu::InitializeUI() {
    HelpScreen->setActive(false);
    ExitDialogue->setActive(false);
}

void MainMenu::PlayBtn_anim() { SceneManager::load("LevelSelection_animals"); }

void MainMenu::PlayBtn_civ() { SceneManager::load("LevelSelection_civilians"); }

void MainMenu::ResetSaveData() {
    // Assigning through the reference resets the existing object in place, so code that holds
    // SaveData::Instance() sees the defaults as well. The second reset, after the delete, makes
    // LoadProgress start from defaults too.
    SaveData::Instance() = SaveData();
    SaveLoad::DeleteProgress();
    SaveData::Instance() = SaveData();
    SaveLoad::LoadProgress();
}

void MainMenu::ShowRateUs() { App::requestReview(); }

void MainMenu::RevokeGDPRConsent() {
    if (Mediation* m = ads("RevokeGDPRConsent")) m->RevokeConsent();
}

void MainMenu::MoreGamesFunBtn() { App::openUrl(WebLinks::kDeveloperPage); }

void MainMenu::ProvicyPolicy() { App::openUrl(WebLinks::kPrivacyPolicy); }

void MainMenu::Exit() { App::quit(); }

void MainMenu::reflect(TypeBuilder<MainMenu>& t) {
    t.field("HelpScreen", &MainMenu::HelpScreen)
        .required()
        .field("ExitDialogue", &MainMenu::ExitDialogue)
        .required();
    t.method("InitializeGame", &MainMenu::InitializeGame)
        .method("InitializeUI", &MainMenu::InitializeUI)
        .method("PlayBtn_anim", &MainMenu::PlayBtn_anim)
        .method("PlayBtn_civ", &MainMenu::PlayBtn_civ)
        .method("ResetSaveData", &MainMenu::ResetSaveData)
        .method("ShowRateUs", &MainMenu::ShowRateUs)
        .method("RevokeGDPRConsent", &MainMenu::RevokeGDPRConsent)
        .method("MoreGamesFunBtn", &MainMenu::MoreGamesFunBtn)
        .method("ProvicyPolicy", &MainMenu::ProvicyPolicy)
        .method("Exit", &MainMenu::Exit);
}

RESCUE_REGISTER(MainMenu);

}  // namespace rescue
