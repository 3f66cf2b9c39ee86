#include "frontend/dailogue_box.h"

#include "platform/codecs.h"
#include "platform/scene_check.h"
#include "session/game_manager.h"

namespace rescue {

void DailogueBox::start() {
    dailoguebox->setActive(true);
    GameManager::Instance().PauseTimer();
}

void DailogueBox::Skip() {
    dailoguebox->setActive(false);
    GameManager::Instance().ResumeTimer();
}

void DailogueBox::reflect(TypeBuilder<DailogueBox>& t) {
    t.field("dailoguebox", &DailogueBox::dailoguebox);
    t.method("Skip", &DailogueBox::Skip);
}

RESCUE_REGISTER(DailogueBox);

namespace {
[[maybe_unused]] const bool checked =
    registerSceneCheck("DailogueBox", [](const Component& c, SceneCheckReport& r) {
        if (!static_cast<const DailogueBox&>(c).dailoguebox) r.problem("dailoguebox", "not set");
    });
}  // namespace

}  // namespace rescue
