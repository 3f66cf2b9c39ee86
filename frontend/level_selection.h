#pragma once
// Level selection of a variant: opens the level buttons the progress allows, records the chosen
// level in the session and loads the vehicle selection behind a loading bar. Levelsactive and
// LevelselectonPlayer show the panels of the vehicle chosen in the session.
#include <memory>

#include "platform/behaviour.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "session/level_data.h"

namespace rescue {

class SceneCheckReport;

class LevelSelection : public Behaviour {
  public:
    List<Ref<Button>> LevelButtons;    // entry j is level j + 1
    List<Ref<GameObject>> LocksImage;  // lock icon of each button, same order
    bool Locked = false;               // true: levels open by progress
    int PlayableLevels = 6;
    Scenes PreviousScene = Scenes::SplashScreen;
    Scenes NextScene = Scenes::SplashScreen;
    Ref<GameObject> LoadingScreen;
    Ref<Slider> FillBar;
    std::shared_ptr<const SceneLoad> async;  // the background load, none until PlayLevel

    // Resets the bar, restores time and sound, loads the progress once per run, opens the levels.
    void start() override;
    // The Back key (android) loads PreviousScene; a pending load moves the bar.
    void update() override;

    void InitializeGame();
    void LevelsInit();
    // `level` counts from 1.
    void PlayLevel(int level);
    Routine LevelStart();
    void StartLevelStart() { startRoutine(LevelStart()); }
    // Loads PreviousScene, then shows an interstitial.
    void BackBtn();

    static void reflect(TypeBuilder<LevelSelection>& t);
    static void check(const LevelSelection& self, SceneCheckReport& report);
};

class Levelsactive : public Behaviour {
  public:
    Ref<GameObject> levelselect1;
    Ref<GameObject> levelselect2;
    Ref<GameObject> levelselect3;

    void start() override;
    static void reflect(TypeBuilder<Levelsactive>& t);
};

class LevelselectonPlayer : public Behaviour {
  public:
    Ref<GameObject> DialougeBox;
    Ref<GameObject> p1controls;
    Ref<GameObject> p2controls;
    Ref<GameObject> p3controls;

    void start() override;
    void skip();
    static void reflect(TypeBuilder<LevelselectonPlayer>& t);
};

}  // namespace rescue
