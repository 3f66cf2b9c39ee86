/*
 * At start, reads the session's CurrentPlayer once and switches paired scene objects on or off to
 * match, so a later change of vehicle does not re-run the choice. Tanker and helicopter points are
 * handled as mirror images, and the objects of the side not being played also lose their minimap
 * markers. On level 1 the same value decides which of two sibling tutorial components is enabled.
 * The reflection table at the end exposes the references that start dereferences.
 */
#include "firebrigade/fire_active_point.h"

#include "frontend/game_tutorial.h"
#include "platform/minimap.h"
#include "session/game_manager.h"

namespace rescue {

void FireActivePoint::start() {
    auto& gm = GameManager::Instance();
    // Holds pointers to the Ref members, not copies, so both branches can walk the three final
    // pairs in one loop. The first of a pair belongs to the tanker and the second to the
    // helicopter; swapping them would show the wrong vehicle's points.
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
        // These two have no tanker counterpart, so they stay out of the pair table and are handled
        // separately in both branches.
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
    // With CurrentPlayer 2, the first component is disabled and the second enabled. On other
    // levels neither is touched, and a null sibling is skipped.
    if (gm.CurrentLevel == 1 && (gm.CurrentPlayer == 1 || gm.CurrentPlayer == 2)) {
        if (auto* t1 = sibling<GameTutorial>("needs a GameTutorial for level 1"))
            t1->setEnabled(gm.CurrentPlayer == 1);
        if (auto* t2 = sibling<GameTutorial2>("needs a GameTutorial2 for level 1"))
            t2->setEnabled(gm.CurrentPlayer == 2);
    }
}

// All twelve references are required because start uses them without a null test.
void FireActivePoint::reflect(TypeBuilder<FireActivePoint>& t) {
    t.field("watertankfirepoint", &FireActivePoint::watertankfirepoint)
        .required()
        .field("helicopterfirepoint", &FireActivePoint::helicopterfirepoint)
        .required()
        .field("watertankfinishpoint", &FireActivePoint::watertankfinishpoint)
        .required()
        .field("helicopterfinishpoint", &FireActivePoint::helicopterfinishpoint)
        .required()
        .field("watertankfinalfinishpoint", &FireActivePoint::watertankfinalfinishpoint)
        .required()
        .field("helicopterfinalfinishpoint", &FireActivePoint::helicopterfinalfinishpoint)
        .required()
        .field("watertankfinalfinishpoint2", &FireActivePoint::watertankfinalfinishpoint2)
        .required()
        .field("helicopterfinalfinishpoint2", &FireActivePoint::helicopterfinalfinishpoint2)
        .required()
        .field("watertankfinalfinishpoint3", &FireActivePoint::watertankfinalfinishpoint3)
        .required()
        .field("helicopterfinalfinishpoint3", &FireActivePoint::helicopterfinalfinishpoint3)
        .required()
        .field("helianimalpickpoint2", &FireActivePoint::helianimalpickpoint2)
        .required()
        .field("helianimalpickpoint3", &FireActivePoint::helianimalpickpoint3)
        .required();
}

RESCUE_REGISTER(FireActivePoint);

}  // namespace rescue
