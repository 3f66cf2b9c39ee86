/*
 * Runs the rewarded-video offer as a cycle driven by two ad service notifications. A loaded video
 * shows the button, ShowRewardedVideo goes through Mediation, and a reward adds 5, hides the
 * button and starts polling again. The button's active state doubles as the stop signal of the
 * polling loop. The total lives in a run-wide singleton, so it outlasts any one offer.
 */
#include "ads/offer_wall.h"

#include <string>

#include "ads/mediation.h"
#include "platform/app.h"
#include "platform/log.h"

namespace rescue {

namespace {
struct RewardTotal {
    int counter = 0;
};

RewardTotal& rewardTotal() { return App::runSingleton<RewardTotal>(); }

// The ad layer, or nullptr after logging that `operation` has none to go through.
Mediation* ads(const char* operation) {
    Mediation* m = Mediation::Instance.tryGet();
    if (!m) Log::error("OfferWall.", operation, ": there is no Mediation object");
    return m;
}
}  // namespace

int& OfferWall::counter() { return rewardTotal().counter; }
int OfferWall::total() const { return counter(); }
void OfferWall::setTotal(int value) { counter() = value; }

void OfferWall::awake() {
    if (Mediation* m = ads("awake")) m->RequestRewarded();
}

void OfferWall::onEnable() {
    AdService& service = adService();
    // The callbacks capture this, so they must not outlive the object's enabled time; the ids are
    // kept for onDisable to remove exactly these two.
    loadedId_ = service.rewardedVideoLoaded.subscribe([this] { OnRewardedVideoLoaded(); }, this);
    rewardId_ = service.rewardReceived.subscribe([this] { RewardedVideoCompleted(); }, this);
}

void OfferWall::onDisable() {
    AdService& service = adService();
    service.rewardedVideoLoaded.unsubscribe(loadedId_);
    service.rewardReceived.unsubscribe(rewardId_);
}

void OfferWall::start() {
    // Hidden before polling starts, because CheckRewardedVideo ends at once when the button is
    // active.
    offerWallButton->setActive(false);
    if (EnabeOfferWall) startRoutine(CheckRewardedVideo());
}

void OfferWall::update() { totalText->text = std::to_string(counter()); }

void OfferWall::ShowRewardedVideo() {
    if (Mediation* m = ads("ShowRewardedVideo")) m->ShowRewarded();
}

void OfferWall::OnRewardedVideoLoaded() { offerWallButton->setActive(true); }

void OfferWall::RewardedVideoCompleted() {
    counter() += 5;
    totalText->text = std::to_string(counter());
    // Must come before startRoutine, for the same reason as in start.
    offerWallButton->setActive(false);
    startRoutine(CheckRewardedVideo());
}

Routine OfferWall::CheckRewardedVideo() {
    while (!offerWallButton->activeSelf()) {
        // The wait comes first, so the first request goes out 2 seconds after the routine starts.
        // If the button appears during a wait, one more request is still made before the loop
        // tests it.
        co_await seconds(2);
        if (Mediation* m = ads("CheckRewardedVideo")) m->RequestRewarded();
    }
}

void OfferWall::reflect(TypeBuilder<OfferWall>& t) {
    t.field("EnabeOfferWall", &OfferWall::EnabeOfferWall)
        .field("offerWallButton", &OfferWall::offerWallButton)
        .required()
        .field("totalText", &OfferWall::totalText)
        .required()
        .property("counter", &OfferWall::total, &OfferWall::setTotal);
    t.method("ShowRewardedVideo", &OfferWall::ShowRewardedVideo)
        .method("OnRewardedVideoLoaded", &OfferWall::OnRewardedVideoLoaded)
        .method("RewardedVideoCompleted", &OfferWall::RewardedVideoCompleted)
        .method("CheckRewardedVideo", &OfferWall::StartCheckRewardedVideo);
}

RESCUE_REGISTER(OfferWall);

}  // namespace rescue
