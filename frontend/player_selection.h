#pragma once
// Vehicle selection of a variant: pages through the vehicles with their rating bars, lock and
// info text, records the chosen vehicle in the session and loads the level scene behind a loading
// bar. helicoptermode switches objects by whether the helicopter was chosen; PlayerSelect and
// Busselection only make sure the session exists.
#include <memory>
#include <string>

#include "platform/behaviour.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "session/level_data.h"

namespace rescue {

class SceneCheckReport;

struct Selection_Elements {
    Ref<GameObject> LoadingScreen;
    Ref<Slider> FillBar;
    Ref<Image> Speed_Bar;
    Ref<Image> Handling_Bar;
    Ref<Image> Acceleration_Bar;
    Ref<TextLabel> InfoText;
    Ref<GameObject> PlayBtn;
    Ref<GameObject> NextBtn;
    Ref<GameObject> PrevBtn;
    bool IsUnlocl_Ambulance2 = false;  // vehicle 1 may be played
    bool IsUnlocl_Ambulance3 = false;  // vehicle 2 may be played
    Ref<GameObject> LockImage;
    Ref<GameObject> TextOnLock_mode;
    int Ambulance2 = 0;  // progress level vehicle 1 needs exceeded
    int Ambulance3 = 0;  // progress level vehicle 2 needs exceeded

    static void reflect(Fields<Selection_Elements>& f);
};

struct PlayerAttributes {
    std::string Info;
    Ref<GameObject> PlayerObject;
    int Speed = 0;  // ratings 0 to 100
    int Handling = 0;
    int Acceleration = 0;
    bool Locked = false;  // set on every display: progress below LevelRequired
    int LevelRequired = 0;

    static void reflect(Fields<PlayerAttributes>& f);
};

class PlayerSelection : public Behaviour {
  public:
    Selection_Elements Selection_UI;
    List<PlayerAttributes> Players;
    Scenes PreviousScene = Scenes::SplashScreen;
    Scenes NextScene = Scenes::SplashScreen;
    int current = 0;                         // index of the vehicle on show
    std::shared_ptr<const SceneLoad> async;  // the background load, none until PlayLevel

    // Loads the progress once per run, unlocks vehicles by progress, resets the loading screen
    // and shows the first vehicle.
    void start() override;
    // A pending load moves the bar.
    void update() override;

    void InitializeGame();
    void GetPlayerInfo();
    // Paging stays inside the list.
    void Previous();
    void Next();
    void PlayLevel();
    Routine LevelStart();
    void StartLevelStart() { startRoutine(LevelStart()); }
    // Loads PreviousScene, then shows an interstitial.
    void BackBtn();

    static void reflect(TypeBuilder<PlayerSelection>& t);
    static void check(const PlayerSelection& self, SceneCheckReport& report);

  private:
    void showPlayable(bool playable);
};

class helicoptermode : public Behaviour {
  public:
    List<Ref<GameObject>> Array;

    // Hidden for the tanker (vehicle 1), shown for the helicopter (vehicle 2).
    void start() override;
    static void reflect(TypeBuilder<helicoptermode>& t);
};

class PlayerSelect : public Behaviour {
  public:
    void start() override;
};

class Busselection : public Behaviour {
  public:
    void start() override;
};

}  // namespace rescue
