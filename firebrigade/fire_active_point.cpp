#include "firebrigade/fire_active_point.h"

#include "frontend/game_tutorial.h"
#include "platform/minimap.h"
#include "platform/require.h"
#include "session/game_manager.h"

namespace rescue {

void FireActivePoint::start() {
    auto& gm = GameManager::Instance();
    const std::pair<Ref<GameObject>*, Ref<GameObject>*> finals[] = {
        {&watertankfinalfinishpoint, &helicopterfinalfinishpoint},
        {&watertankfinalfinishpoint2, &helicopterfinalfinishpoint2},
        {&watertankfinalfinishpoint3, &helicopterfinalfinishpoint3}};
    if (gm.CurrentPlayer == 1) {
        watertankfirepoint->setActive(true);
        helicopterfirepoint->setActive(false);
        watertankfinishpoint->setActive(true);
        helicopterfinishpoint->setActive(false);
        Minimap::hideMarker(helicopterfinishpoint.get());
        for (auto [tanker, heli] : finals) {
            (*tanker)->setActive(true);
            (*heli)->setActive(false);
            Minimap::hideMarker(heli->get());
        }
        for (Ref<GameObject>* pick : {&helianimalpickpoint2, &helianimalpickpoint3}) {
            (*pick)->setActive(false);
            Minimap::hideMarker(pick->get());
        }
    }
    if (gm.CurrentPlayer == 2) {
        watertankfirepoint->setActive(false);
        helicopterfirepoint->setActive(true);
        Minimap::hideMarker(watertankfinishpoint.get());
        watertankfinishpoint->setActive(false);
        helicopterfinishpoint->setActive(true);
        for (auto [tanker, heli] : finals) {
            Minimap::hideMarker(tanker->get());
            (*tanker)->setActive(false);
            (*heli)->setActive(true);
        }
        helianimalpickpoint2->setActive(true);
        helianimalpickpoint3->setActive(true);
    }
    if (gm.CurrentLevel == 1 && (gm.CurrentPlayer == 1 || gm.CurrentPlayer == 2)) {
        requireComponent<GameTutorial>(gameObject()).setEnabled(gm.CurrentPlayer == 1);
        requireComponent<GameTutorial2>(gameObject()).setEnabled(gm.CurrentPlayer == 2);
    }
}

void FireActivePoint::reflect(TypeBuilder<FireActivePoint>& t) {
    t.field("watertankfirepoint", &FireActivePoint::watertankfirepoint)
        .field("helicopterfirepoint", &FireActivePoint::helicopterfirepoint)
        .field("watertankfinishpoint", &FireActivePoint::watertankfinishpoint)
        .field("helicopterfinishpoint", &FireActivePoint::helicopterfinishpoint)
        .field("watertankfinalfinishpoint", &FireActivePoint::watertankfinalfinishpoint)
        .field("helicopterfinalfinishpoint", &FireActivePoint::helicopterfinalfinishpoint)
        .field("watertankfinalfinishpoint2", &FireActivePoint::watertankfinalfinishpoint2)
        .field("helicopterfinalfinishpoint2", &FireActivePoint::helicopterfinalfinishpoint2)
        .field("watertankfinalfinishpoint3", &FireActivePoint::watertankfinalfinishpoint3)
        .field("helicopterfinalfinishpoint3", &FireActivePoint::helicopterfinalfinishpoint3)
        .field("helianimalpickpoint2", &FireActivePoint::helianimalpickpoint2)
        .field("helianimalpickpoint3", &FireActivePoint::helianimalpickpoint3);
}

RESCUE_REGISTER(FireActivePoint);

}  // namespace rescue
