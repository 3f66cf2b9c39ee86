/*
 * Rotates a promoted game on a tile and decides how often such a tile appears. In PromoUpdater the
 * index randomNumber ties everything together: pick() sets it, UpdateInfo() draws its icon and
 * OpenGameLink() opens its link. CPShow works separately, with one counter in ShowManager shared
 * by all its panels.
 */
#include "frontend/promotion.h"

#include "frontend/web_links.h"
#include "platform/app.h"
#include "platform/scene_check.h"
#include "platform/time.h"

namespace rescue {

PromoUpdater::PromoUpdater() {
    // Both lists grow in the same loop, which keeps a link and its icon at the same index.
    for (const auto& game : WebLinks::kPromotedGames) {
        GameLink.emplace_back(game.link);
        icons.emplace_back(game.icon);
    }
}

void PromoUpdater::pick() { randomNumber = Random::range(0, GameLink.count()); }

void PromoUpdater::start() {
    pick();
    updateInfo = startRoutine(UpdateInfo());
}

void PromoUpdater::onDisable() {
    if (updateInfo) stopRoutine(updateInfo);
}

Routine PromoUpdater::UpdateInfo() {
    for (;;) {
        cPImage->sprite = icons[randomNumber];
        co_await seconds(20);
        // No wait lies between the new pick and the new sprite, so a tap opens the game whose icon
        // is on show.
        pick();
        cPImage->sprite = icons[randomNumber];
    }
}

void PromoUpdater::OpenGameLink() { App::openUrl(GameLink[randomNumber]); }

void PromoUpdater::reflect(TypeBuilder<PromoUpdater>& t) {
    t.field("GameLink", &PromoUpdater::GameLink)
        .required()
        .field("icons", &PromoUpdater::icons)
        .field("cPImage", &PromoUpdater::cPImage)
        .required()
        .field("randomNumber", &PromoUpdater::randomNumber);
    t.method("OpenGameLink", &PromoUpdater::OpenGameLink);
}

void PromoUpdater::check(const PromoUpdater& self, SceneCheckReport& report) {
    // Extra icons are harmless, but each link needs one because the index is drawn from the size
    // of GameLink.
    if (self.GameLink.size() > self.icons.size())
        report.problem("icons", "fewer icons than GameLink entries");
}

RESCUE_REGISTER(PromoUpdater);

ShowManager& ShowManager::Instance() { return App::runSingleton<ShowManager>(); }

void ShowManager::reflect(Fields<ShowManager>& f) { f.field("counter", &ShowManager::counter); }

void CPShow::onEnable() {
    int& counter = ShowManager::Instance().counter;
    ++counter;
    // Testing for 0 first avoids a remainder by zero. With interval 3, openings 1 and 2 hide the
    // tile; the third shows it and restarts the count.
    if (interval != 0 && counter % interval == 0) {
        counter = 0;
        cPObject->setActive(true);
    } else {
        cPObject->setActive(false);
    }
}

void CPShow::reflect(TypeBuilder<CPShow>& t) {
    t.field("cPObject", &CPShow::cPObject).required().field("interval", &CPShow::interval);
}

RESCUE_REGISTER(CPShow);

namespace {
[[maybe_unused]] const bool registered =
    registerRoot<ShowManager>("ShowManager", &ShowManager::Instance);
}  // namespace

}  // namespace rescue
