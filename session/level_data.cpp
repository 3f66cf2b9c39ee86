/*
 * Gives the scene and reward enumerations their text names and lists the fields of every level
 * record by name. Each name table serves two uses, the registration of the enumeration and the
 * lookup from value to name, so both follow from one row. The reflect functions pair a text key
 * with a member pointer and hold no game logic. The keys are plain strings, so renaming a member
 * doesn't change its key.
 */
#include "session/level_data.h"

#include <utility>
#include <vector>

namespace rescue {

namespace {
// The name is handed to SceneManager::load as written, including the uneven capitals of
// "Animals_Scene" and "Civilians_scene". A new Scenes value needs a row here too; without one,
// loadScene logs an error and stays in the current scene.
const std::vector<std::pair<std::string, Scenes>> kScenes = {
    {"SplashScreen", Scenes::SplashScreen},
    {"MainMenu", Scenes::MainMenu},
    {"Animals_Scene", Scenes::Animals_Scene},
    {"Civilians_scene", Scenes::Civilians_scene},
    {"PlayerSelection", Scenes::PlayerSelection},
    {"PlayerSelection_civ", Scenes::PlayerSelection_civ},
    {"LevelSelection_animals", Scenes::LevelSelection_animals},
    {"LevelSelection_civilians", Scenes::LevelSelection_civilians},
};
const std::vector<std::pair<std::string, RewardTypes>> kRewardTypes = {
    {"Coins", RewardTypes::Coins},
    {"Other", RewardTypes::Other},
};

// A linear search from value to name, enough for tables this short. A value read from data may be
// a number without a row, such as 9 for Scenes, and then falls through to the empty result.
template <class E>
std::string nameIn(const std::vector<std::pair<std::string, E>>& table, E value) {
    for (auto& [name, v] : table)
        if (v == value) return name;
    return "";
}

// These constants exist so that the registration runs during static initialization. They must stay
// below the tables: within one source file such objects are initialized in order of definition,
// and a registration placed above would read a table not yet built.
[[maybe_unused]] const bool scenesRegistered = registerEnum<Scenes>("Scenes", kScenes);
[[maybe_unused]] const bool rewardTypesRegistered =
    registerEnum<RewardTypes>("RewardTypes", kRewardTypes);
}  // namespace

// Both lookups need the tables to be built, so they shouldn't be called from the static
// initializers of another source file, whose order relative to this one isn't fixed.
std::string sceneName(Scenes scene) { return nameIn(kScenes, scene); }
std::string rewardTypeName(RewardTypes type) { return nameIn(kRewardTypes, type); }

void PlayerSpawn::reflect(Fields<PlayerSpawn>& f) {
    f.field("PlayerIndex", &PlayerSpawn::PlayerIndex)
        .field("SpawnPoint", &PlayerSpawn::SpawnPoint)
        .field("Playersecondspawning", &PlayerSpawn::Playersecondspawning);
}

void ItemSpawner::reflect(Fields<ItemSpawner>& f) {
    f.field("Item", &ItemSpawner::Item).field("SpawnPoint", &ItemSpawner::SpawnPoint);
}

void Objectives_Info::reflect(Fields<Objectives_Info>& f) {
    f.field("FinishPoint", &Objectives_Info::FinishPoint)
        .field("Instruction", &Objectives_Info::Instruction);
}

// The place of an entry in its band's list matters as well as its type, because
// CalculateRewardAmount picks the amount by index.
void Reward_Info::reflect(Fields<Reward_Info>& f) {
    f.field("RewardType", &Reward_Info::RewardType)
        .field("RewardAmount", &Reward_Info::RewardAmount);
}

// MinTime and MaxTime are compared with a percentage, not with seconds: 60 of 120 seconds left is
// 50 and falls in a band of 50 to 100. A band whose MinTime is above its MaxTime never matches.
void Reward_Data::reflect(Fields<Reward_Data>& f) {
    f.field("MinTime", &Reward_Data::MinTime)
        .field("MaxTime", &Reward_Data::MaxTime)
        .field("RewardInfo", &Reward_Data::RewardInfo);
}

void PlayerActivepos::reflect(Fields<PlayerActivepos>& f) {
    f.field("index", &PlayerActivepos::index)
        .field("Activepos", &PlayerActivepos::Activepos)
        .field("Activepositions", &PlayerActivepos::Activepositions);
}

void Animalspos::reflect(Fields<Animalspos>& f) {
    f.field("index", &Animalspos::index)
        .field("AnimalActivepos", &Animalspos::AnimalActivepos)
        .field("AnimalActivepositions", &Animalspos::AnimalActivepositions);
}

void Firepos::reflect(Fields<Firepos>& f) {
    f.field("index", &Firepos::index)
        .field("FireOnpos", &Firepos::FireOnpos)
        .field("FireOnpositions", &Firepos::FireOnpositions);
}

// Unlike the three position records above, this one holds two single transforms and no list.
void Animalslast::reflect(Fields<Animalslast>& f) {
    f.field("index", &Animalslast::index)
        .field("Animallastpos", &Animalslast::Animallastpos)
        .field("Animallastposition", &Animalslast::Animallastposition)
        .field("Animallastmovepoint", &Animalslast::Animallastmovepoint);
}

// The controller reads the record at currentLevel - 1, so the order of the records is the order of
// the levels. Minutes and Seconds are added up by levelTime(): 2 and 30 give 150 seconds.
void Level_Data::reflect(Fields<Level_Data>& f) {
    f.field("LevelObject", &Level_Data::LevelObject)
        .field("PrimaryPlayer", &Level_Data::PrimaryPlayer)
        .field("EnableSecondarySpawns", &Level_Data::EnableSecondarySpawns)
        .field("SecondaryPlayers", &Level_Data::SecondaryPlayers)
        .field("Items", &Level_Data::Items)
        .field("Objectives", &Level_Data::Objectives)
        .field("isTimeBased", &Level_Data::isTimeBased)
        .field("Minutes", &Level_Data::Minutes)
        .field("Seconds", &Level_Data::Seconds)
        .field("GiveReward", &Level_Data::GiveReward)
        .field("RewardLevels", &Level_Data::RewardLevels)
        .field("playerspawnpoint", &Level_Data::playerspawnpoint)
        .field("animalsspawnpoint", &Level_Data::animalsspawnpoint)
        .field("firespawnpoint", &Level_Data::firespawnpoint)
        .field("animallastspawnpoint", &Level_Data::animallastspawnpoint);
}

void Player_Attributes::reflect(Fields<Player_Attributes>& f) {
    f.field("PlayerObject", &Player_Attributes::PlayerObject)
        .field("PlayerControls", &Player_Attributes::PlayerControls)
        .field("PlayerCamera", &Player_Attributes::PlayerCamera);
}

// A reason is chosen by its place in the controller's States list, so reordering that list changes
// which text a given reason index shows. The first entry is the one used when time runs out.
void GameOver::reflect(Fields<GameOver>& f) {
    f.field("Icon", &GameOver::Icon).field("Reason", &GameOver::Reason);
}

// A win shows FinalComplete on the last playable level and LevelComplete on the others. Timer_txt
// is the label GameTimer writes to, a separate reference from the Timer object.
void Game_Dialogues::reflect(Fields<Game_Dialogues>& f) {
    f.field("LevelComplete", &Game_Dialogues::LevelComplete)
        .field("FinalComplete", &Game_Dialogues::FinalComplete)
        .field("LevelFailed", &Game_Dialogues::LevelFailed)
        .field("ReasonObject", &Game_Dialogues::ReasonObject)
        .field("GameOverLogo", &Game_Dialogues::GameOverLogo)
        .field("GameOverText", &Game_Dialogues::GameOverText)
        .field("GameExit", &Game_Dialogues::GameExit)
        .field("PauseMenu", &Game_Dialogues::PauseMenu)
        .field("HelpScreen", &Game_Dialogues::HelpScreen)
        .field("LoadingScreen", &Game_Dialogues::LoadingScreen)
        .field("Timer", &Game_Dialogues::Timer)
        .field("Timer_txt", &Game_Dialogues::Timer_txt)
        .field("InstructionText", &Game_Dialogues::InstructionText);
}

// CountDown and the entries of BGMusicLoops are game objects that the controller switches on or
// off, whereas the two SFX fields are only names. The controller uses CountDown without testing
// it, so it must be set in the scene.
void SFX_Objects::reflect(Fields<SFX_Objects>& f) {
    f.field("BGMusicLoops", &SFX_Objects::BGMusicLoops)
        .field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
        .field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
        .field("CountDown", &SFX_Objects::CountDown);
}

// Playerrobot and PlayerRobot are two distinct types whose names differ only in the case of one
// letter, and their fields differ too. The same holds for Playercar and PlayerCar, so check the
// spelling before changing either.
void Playerrobot::reflect(Fields<Playerrobot>& f) {
    f.field("obj", &Playerrobot::obj)
        .field("controls", &Playerrobot::controls)
        .field("cam", &Playerrobot::cam)
        .field("padkitcontrols", &Playerrobot::padkitcontrols)
        .field("Bori", &Playerrobot::Bori)
        .field("control", &Playerrobot::control)
        .field("cagedooropencam", &Playerrobot::cagedooropencam)
        .field("robotback", &Playerrobot::robotback);
}

// The keys "controls" and "Controls" are separate fields of different types, a game object and a
// control group. Anything that matches these keys has to respect case.
void Playercar::reflect(Fields<Playercar>& f) {
    f.field("obj", &Playercar::obj)
        .field("objanim", &Playercar::objanim)
        .field("controls", &Playercar::controls)
        .field("helipadkits", &Playercar::helipadkits)
        .field("Controls", &Playercar::Controls)
        .field("cam", &Playercar::cam)
        .field("watercontrols", &Playercar::watercontrols)
        .field("waterfillbtn", &Playercar::waterfillbtn)
        .field("watercontainerdownbtn", &Playercar::watercontainerdownbtn)
        .field("watercontainerupbtn", &Playercar::watercontainerupbtn)
        .field("ropemovecam", &Playercar::ropemovecam)
        .field("waterthroughcontrols", &Playercar::waterthroughcontrols)
        .field("doorcam", &Playercar::doorcam)
        .field("t1cam", &Playercar::t1cam)
        .field("t2cam", &Playercar::t2cam)
        .field("t3cam", &Playercar::t3cam);
}

void PlayerRobot::reflect(Fields<PlayerRobot>& f) {
    f.field("obj", &PlayerRobot::obj)
        .field("controls", &PlayerRobot::controls)
        .field("cam", &PlayerRobot::cam)
        .field("padkitcanvas", &PlayerRobot::padkitcanvas)
        .field("control", &PlayerRobot::control);
}

// Here `control` is a plain game object, and this record has no control group, unlike Playercar.
void PlayerCar::reflect(Fields<PlayerCar>& f) {
    f.field("obj", &PlayerCar::obj)
        .field("objanim", &PlayerCar::objanim)
        .field("control", &PlayerCar::control)
        .field("padkit", &PlayerCar::padkit)
        .field("cam", &PlayerCar::cam)
        .field("ropebtn", &PlayerCar::ropebtn)
        .field("RopeEnd", &PlayerCar::RopeEnd)
        .field("doorcam", &PlayerCar::doorcam);
}

}  // namespace rescue
