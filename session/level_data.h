#pragma once
// The level records of a level scene and the enumerations the session shares. Every record is
// filled by the scene editor and read-only at run time.
#include <cstdint>
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace rescue {

// Value names are the scene names they stand for.
enum class Scenes : std::int32_t {
    SplashScreen = 0,
    MainMenu = 1,
    Animals_Scene = 2,
    Civilians_scene = 3,
    PlayerSelection = 4,
    PlayerSelection_civ = 5,
    LevelSelection_animals = 6,
    LevelSelection_civilians = 7,
};

// The scene name of a value, or "" for a number outside the enumeration.
std::string sceneName(Scenes scene);

enum class RewardTypes : std::int32_t {
    Coins = 0,
    Other = 1,
};

// "Coins", "Other", or "" for a number outside the enumeration.
std::string rewardTypeName(RewardTypes type);

struct PlayerSpawn {
    int PlayerIndex = 0;
    Ref<Transform> SpawnPoint;
    Ref<Transform> Playersecondspawning;
    static void reflect(Fields<PlayerSpawn>& f);
};

struct ItemSpawner {
    Ref<GameObject> Item;
    Ref<Transform> SpawnPoint;
    static void reflect(Fields<ItemSpawner>& f);
};

struct Objectives_Info {
    Ref<GameObject> FinishPoint;  // may be left empty
    std::string Instruction;
    static void reflect(Fields<Objectives_Info>& f);
};

struct Reward_Info {
    RewardTypes RewardType = RewardTypes::Coins;
    int RewardAmount = 0;
    static void reflect(Fields<Reward_Info>& f);
};

// A band of percent of the level time left, both bounds inclusive.
struct Reward_Data {
    int MinTime = 0;
    int MaxTime = 0;
    List<Reward_Info> RewardInfo;
    static void reflect(Fields<Reward_Data>& f);
};

struct PlayerActivepos {
    int index = 0;
    int Activepos = 0;
    List<Ref<Transform>> Activepositions;
    static void reflect(Fields<PlayerActivepos>& f);
};

struct Animalspos {
    int index = 0;
    int AnimalActivepos = 0;
    List<Ref<Transform>> AnimalActivepositions;
    static void reflect(Fields<Animalspos>& f);
};

struct Firepos {
    int index = 0;
    int FireOnpos = 0;
    List<Ref<Transform>> FireOnpositions;
    static void reflect(Fields<Firepos>& f);
};

struct Animalslast {
    int index = 0;
    int Animallastpos = 0;
    Ref<Transform> Animallastposition;
    Ref<Transform> Animallastmovepoint;
    static void reflect(Fields<Animalslast>& f);
};

struct Level_Data {
    Ref<GameObject> LevelObject;
    PlayerSpawn PrimaryPlayer;
    bool EnableSecondarySpawns = false;
    List<PlayerSpawn> SecondaryPlayers;
    List<ItemSpawner> Items;
    List<Objectives_Info> Objectives;
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0;
    bool GiveReward = false;
    List<Reward_Data> RewardLevels;
    List<PlayerActivepos> playerspawnpoint;
    List<Animalspos> animalsspawnpoint;
    List<Firepos> firespawnpoint;
    List<Animalslast> animallastspawnpoint;

    // Minutes × 60 + Seconds, in seconds; worked out wide so that no scene value overflows it.
    float levelTime() const {
        return static_cast<float>(static_cast<long long>(Minutes) * 60 + Seconds);
    }

    static void reflect(Fields<Level_Data>& f);
};

struct Player_Attributes {
    Ref<GameObject> PlayerObject;
    Ref<ControlGroup> PlayerControls;
    Ref<GameObject> PlayerCamera;
    static void reflect(Fields<Player_Attributes>& f);
};

// One loss reason.
struct GameOver {
    std::string Icon;  // sprite name
    std::string Reason;
    static void reflect(Fields<GameOver>& f);
};

struct Game_Dialogues {
    Ref<GameObject> LevelComplete;
    Ref<GameObject> FinalComplete;
    Ref<GameObject> LevelFailed;
    Ref<GameObject> ReasonObject;
    Ref<Image> GameOverLogo;
    Ref<TextLabel> GameOverText;
    Ref<GameObject> GameExit;
    Ref<GameObject> PauseMenu;
    Ref<GameObject> HelpScreen;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> Timer;
    Ref<TextLabel> Timer_txt;
    Ref<TextLabel> InstructionText;
    static void reflect(Fields<Game_Dialogues>& f);
};

struct SFX_Objects {
    List<Ref<GameObject>> BGMusicLoops;
    std::string LevelCompleteSFX;  // clip names; nothing plays them
    std::string LevelFailedSFX;
    Ref<GameObject> CountDown;
    static void reflect(Fields<SFX_Objects>& f);
};

// Scene references of the robot and the vehicle held by the mission behaviours.
struct Playerrobot {
    Ref<GameObject> obj;
    Ref<ControlGroup> controls;
    Ref<GameObject> cam, padkitcontrols, Bori, control, cagedooropencam, robotback;
    static void reflect(Fields<Playerrobot>& f);
};

struct Playercar {
    Ref<GameObject> obj, objanim, controls, helipadkits;
    Ref<ControlGroup> Controls;
    Ref<GameObject> cam, watercontrols, waterfillbtn, watercontainerdownbtn, watercontainerupbtn,
        ropemovecam, waterthroughcontrols, doorcam, t1cam, t2cam, t3cam;
    static void reflect(Fields<Playercar>& f);
};

struct PlayerRobot {
    Ref<GameObject> obj;
    Ref<ControlGroup> controls;
    Ref<GameObject> cam, padkitcanvas, control;
    static void reflect(Fields<PlayerRobot>& f);
};

struct PlayerCar {
    Ref<GameObject> obj, objanim, control, padkit, cam, ropebtn, RopeEnd, doorcam;
    static void reflect(Fields<PlayerCar>& f);
};

}  // namespace rescue
