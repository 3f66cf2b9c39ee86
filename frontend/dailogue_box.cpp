/*
 * Opens a panel at start and pauses the session's timer; Skip closes the panel and resumes the
 * timer, undoing both steps.
 */
#include "frontend/dailogue_box.h"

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
    t.field("dailoguebox", &DailogueBox::dailoguebox).required();
    t.method("Skip", &DailogueBox::Skip);
}

RESCUE_REGISTER(DailogueBox);

}  // namespace rescue
