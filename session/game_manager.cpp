/*
 * Holds the state that outlives a scene and turns progress reports into work for the current
 * level's controller. A report changes the objective counter or the loss status first and then
 * calls OnLevelCheck, which reads both back from this object to choose what happens next. The
 * timer and vehicle reports are only handed on. Without a controller the state change stays and an
 * error is logged. The registrations at the end make the same reports callable by name.
 */
#include "session/game_manager.h"

#include "platform/app.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "session/game_controller.h"

namespace rescue {

GameManager& GameManager::Instance() { return App::runSingleton<GameManager>(); }

// The controller is looked up anew for each report, because this object outlives scenes and a
// stored pointer would dangle after a load. A missing tagged object and a tagged object without
// the component both give nullptr.
GameController* GameManager::controller(const char* operation) {
    GameObject* object = findWithTag("GameController");
    GameController* gc = object ? object->getComponent<GameController>() : nullptr;
    if (!gc) Log::error("GameManager.", operation, ": no GameController in the scene");
    return gc;
}

void GameManager::TaskComplete() {
    // The counter stops at 0. OnLevelCheck takes exactly 0 as completed, and a negative number
    // would match neither that nor an open level.
    if (Objectives > 0) --Objectives;
    if (GameController* gc = controller("TaskComplete")) gc->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
    // The first loss counts. Without this return each further report would start another outcome
    // routine and could replace the reason shown.
    if (lost()) {
        Log::warning("Game loose being called multiple times !");
        return;
    }
    // The status must be set before OnLevelCheck runs, as that method tells a loss from an open
    // level by lost().
    GameStatus = kLost;
    if (GameController* gc = controller("GameLoose")) gc->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
    if (GameController* gc = controller("PauseTimer")) gc->TimerPaused = true;
}

void GameManager::ResumeTimer() {
    if (GameController* gc = controller("ResumeTimer")) gc->TimerPaused = false;
}

void GameManager::SwitchPlayer(int index, bool active) {
    if (GameController* gc = controller("SwitchPlayer")) gc->SwitchPlayer(index, active);
}

void GameManager::reflect(Fields<GameManager>& f) {
    f.field("Initialized", &GameManager::Initialized)
        .field("CurrentLevel", &GameManager::CurrentLevel)
        .field("CurrentPlayer", &GameManager::CurrentPlayer)
        .field("GameStatus", &GameManager::GameStatus)
        .field("Objectives", &GameManager::Objectives)
        .field("SessionStatus", &GameManager::SessionStatus)
        .field("PlayerActiveIndex", &GameManager::PlayerActiveIndex)
        .field("AnimalsActiveIndex", &GameManager::AnimalsActiveIndex)
        .field("FireActiveIndex", &GameManager::FireActiveIndex)
        .field("Countfire", &GameManager::Countfire)
        .field("waterfillcounter", &GameManager::waterfillcounter)
        .field("animalpick", &GameManager::animalpick)
        .field("animalrope", &GameManager::animalrope)
        .field("robotupfly", &GameManager::robotupfly)
        .field("robotdownfly", &GameManager::robotdownfly)
        .field("uppercylindercollider", &GameManager::uppercylindercollider)
        .field("lowercylindercollider", &GameManager::lowercylindercollider)
        .field("Upperpumpcollider", &GameManager::Upperpumpcollider)
        .field("lowerpumpcollider", &GameManager::lowerpumpcollider)
        .field("gametutorial", &GameManager::gametutorial)
        .field("gametutorial2", &GameManager::gametutorial2)
        .field("animalcolidercounter", &GameManager::animalcolidercounter)
        .field("countanimals", &GameManager::countanimals)
        .field("robotactive", &GameManager::robotactive);
}

namespace {
// The initializer runs for its side effects during static initialization. Each lambda asks for
// Instance() when called, so it reaches the session of the current run rather than one captured
// here. The unary plus turns the lambda into a plain function pointer.
[[maybe_unused]] const bool registered = [] {
    registerRoot<GameManager>("session", &GameManager::Instance);
    auto& r = Registry::instance();
    r.addStatic(
        "session.TaskComplete", +[] { GameManager::Instance().TaskComplete(); });
    r.addStatic(
        "session.GameLoose", +[](int reason) { GameManager::Instance().GameLoose(reason); });
    r.addStatic(
        "session.PauseTimer", +[] { GameManager::Instance().PauseTimer(); });
    r.addStatic(
        "session.ResumeTimer", +[] { GameManager::Instance().ResumeTimer(); });
    r.addStatic(
        "session.SwitchPlayer",
        +[](int index, bool active) { GameManager::Instance().SwitchPlayer(index, active); });
    return true;
}();
}  // namespace

}  // namespace rescue
