/*
 * Runs the opening scene: start() restores time and sound, makes sure the progress is loaded, and
 * then starts the routine that waits and switches to NextScene.
 */
#include "frontend/splash_screen.h"

#include "frontend/screen_flow.h"
#include "platform/scene_check.h"
#include "session/game_manager.h"
#include "session/save_load.h"

namespace rescue {

void SplashScreen::start() {
    ScreenFlow::resumeTimeAndAudio();
    if (!GameManager::Instance().Initialized) InitializeGame();
    StartStartGame();
}

void SplashScreen::InitializeGame() { SaveLoad::InitializeGame(); }

Routine SplashScreen::StartGame() {
    // The wait counts scaled time, so start() must have set the time scale to 1 first; at scale 0
    // it would not end.
    co_await seconds(WaitTime);
    ScreenFlow::load(NextScene);
}

void SplashScreen::reflect(TypeBuilder<SplashScreen>& t) {
    t.field("NextScene", &SplashScreen::NextScene).field("WaitTime", &SplashScreen::WaitTime);
    t.method("InitializeGame", &SplashScreen::InitializeGame)
        .method("StartGame", &SplashScreen::StartStartGame);
}

void SplashScreen::check(const SplashScreen& self, SceneCheckReport& report) {
    if (self.NextScene == Scenes::SplashScreen)
        report.problem("NextScene", "loads the splash screen again (normally MainMenu)");
}

RESCUE_REGISTER(SplashScreen);

}  // namespace rescue
