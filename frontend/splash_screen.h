#pragma once
// The first scene of a run: loads the progress, waits, then loads the next scene (the main menu).
#include "platform/behaviour.h"
#include "session/level_data.h"

namespace rescue {

class SceneCheckReport;

class SplashScreen : public Behaviour {
  public:
    Scenes NextScene = Scenes::SplashScreen;
    float WaitTime = 0;

    // Restores time and sound, loads the progress once per run and starts StartGame.
    void start() override;
    void InitializeGame();
    // Waits WaitTime seconds of scaled time, then loads NextScene.
    Routine StartGame();
    void StartStartGame() { startRoutine(StartGame()); }

    static void reflect(TypeBuilder<SplashScreen>& t);
    static void check(const SplashScreen& self, SceneCheckReport& report);
};

}  // namespace rescue
