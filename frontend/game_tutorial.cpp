#include "frontend/game_tutorial.h"

#include "platform/codecs.h"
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
    if (!nextMsg || count != x) return;
    x = count + 1;
    Time::setTimeScale(1);
    MsgPanel->setActive(false);
    Instruction[static_cast<std::size_t>(count - 1)]->setActive(false);
    nextMsg = false;
    startRoutine(ShowNextMsg(count));
}

Routine GameTutorialBase::ShowNextMsg(int closed) {
    co_await seconds(0);
    if (closed == Instruction.count()) {
        GameManager::Instance().TaskComplete();
        co_return;
    }
    MsgPanel->setActive(true);
    Instruction[static_cast<std::size_t>(closed)]->setActive(true);
    nextMsg = true;
}

RESCUE_REGISTER(GameTutorial);
RESCUE_REGISTER(GameTutorial2);

namespace {
void checkTutorial(const Component& c, SceneCheckReport& report) {
    auto& tutorial = static_cast<const GameTutorialBase&>(c);
    if (!tutorial.MsgPanel) report.problem("MsgPanel", "not set");
    if (tutorial.Instruction.empty()) report.problem("Instruction", "no message panels");
    for (int i = 0; i < tutorial.Instruction.count(); ++i)
        if (!tutorial.Instruction[static_cast<std::size_t>(i)])
            report.problem("Instruction[" + std::to_string(i) + "]", "not set");
}
[[maybe_unused]] const bool checked = registerSceneCheck("GameTutorial", checkTutorial) &&
                                      registerSceneCheck("GameTutorial2", checkTutorial);
}  // namespace

}  // namespace rescue
