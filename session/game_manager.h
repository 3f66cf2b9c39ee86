#pragma once
// The session object: one plain object for the whole run, surviving every scene load. It holds
// the chosen level and vehicle, the objective counter and loss status of the level being played,
// and the mission flags and counters through which a level's behaviours talk to each other.
#include <string>

#include "platform/reflect.h"

namespace rescue {

class GameController;

class GameManager {
  public:
    // The session object, created with its start values on first use; each run (World) has its own.
    static GameManager& Instance();

    bool Initialized = false;
    int CurrentLevel = 1;
    int CurrentPlayer = 1;
    std::string GameStatus;  // "Loose" once the current level is lost
    int Objectives = 0;
    int SessionStatus = 0;
    int PlayerActiveIndex = 0;
    int AnimalsActiveIndex = 0;
    int FireActiveIndex = 0;
    int Countfire = 0;
    int waterfillcounter = 0;
    bool animalpick = true;
    bool animalrope = false;
    bool robotupfly = false;
    bool robotdownfly = false;
    bool uppercylindercollider = false;
    bool lowercylindercollider = true;
    bool Upperpumpcollider = true;
    bool lowerpumpcollider = false;
    bool gametutorial = true;
    bool gametutorial2 = false;
    int animalcolidercounter = 0;
    int countanimals = 0;
    bool robotactive = false;

    // Progress reports; each acts on the controller of the object tagged "GameController".
    void TaskComplete();
    void GameLoose(int reasonIndex);
    void PauseTimer();
    void ResumeTimer();
    void SwitchPlayer(int index, bool active);

    // The loss marker every test of a lost level compares with.
    static constexpr const char* kLost = "Loose";
    bool lost() const { return GameStatus == kLost; }

    static void reflect(Fields<GameManager>& f);

  private:
    // The level scene's controller, or nullptr (with an error logged naming `operation`).
    static GameController* controller(const char* operation);
};

}  // namespace rescue
