/*
 * Walks through numbered messages: start opens the first, ShowInstruction closes the current one,
 * and ShowNextMsg opens the next or reports the objective after the last.
 */
#include "frontend/game_tutorial.h"

#include "platform/scene_check.h"
#include "platform/time.h"
#include "session/game_manager.h"

namespace rescue {

void GameTutorialBase::start() {
    MsgPanel->setActive(true);
    Instruction[0]->setActive(true);
    nextMsg = true;
    ++x;
}

void GameTutorialBase::ShowInstruction(int count) {
    // Lets mission code repeat a call: with x at 7, count 7 passes once and sets x to 8, so
    // further 7s are dropped.
    if (!nextMsg || count != x) return;
    x = count + 1;
    Time::setTimeScale(1);
    MsgPanel->setActive(false);
    Instruction[count - 1]->setActive(false);
    nextMsg = false;
    startRoutine(ShowNextMsg(count));
}

Routine GameTutorialBase::ShowNextMsg(int closed) {
    co_await seconds(0);
    // Numbers start at 1, so the closed number is also the next panel's index: after message 3
    // comes Instruction[3].
    if (closed == Instruction.count()) {
        GameManager::Instance().TaskComplete();
        co_return;
    }
    MsgPanel->setActive(true);
    Instruction[closed]->setActive(true);
    nextMsg = true;
}

RESCUE_REGISTER(GameTutorial);
RESCUE_REGISTER(GameTutorial2);

void GameTutorialBase::check(const GameTutorialBase& self, SceneCheckReport& report) {
    if (self.Instruction.empty()) report.problem("Instruction", "no message panels");
    for (int i = 0; i < self.Instruction.count(); ++i)
        if (!self.Instruction[i])
            report.problem("Instruction[" + std::to_string(i) + "]", "not set");
}

}  // namespace rescue
