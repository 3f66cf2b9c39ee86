/*
 * Gives scene objects a set of ad operations without arguments and passes them on through forward
 * to the live Mediation object. On start it tells the ad service that the GDPR applies, then
 * requests a banner, an interstitial and a rewarded video. It holds no ad state: the unit lists
 * and the hideAds switch are Mediation's, so they decide what a forwarded call really does.
 */
#include "ads/kesto_ads_manager.h"

#include "ads/mediation.h"
#include "platform/ads.h"
#include "platform/log.h"

namespace rescue {

// Goes straight to the ad service, so it needs no Mediation object.
void Kesto_AdsManager::ForceGDPR() { adService().forceGdprApplies(); }

// Without a live Mediation each forwarded operation is skipped on its own, so one missing object
// does not cut the start sequence short.
void Kesto_AdsManager::forward(const char* name, void (Mediation::*operation)()) {
    // Looked up on every call rather than kept, so a Mediation created after this object is found
    // by the next call.
    Mediation* mediation = Mediation::Instance.tryGet();
    if (!mediation) {
        Log::error("Kesto_AdsManager.", name, ": there is no Mediation object");
        return;
    }
    (mediation->*operation)();
}

// ForceGDPR comes first so that the service has been told before the three requests reach it.
void Kesto_AdsManager::start() {
    ForceGDPR();
    RequestBanner();
    RequestInterstitial();
    RequestRewarded();
}

void Kesto_AdsManager::RequestBanner() { forward("RequestBanner", &Mediation::RequestBanner); }
void Kesto_AdsManager::RequestInterstitial() {
    forward("RequestInterstitial", &Mediation::RequestInterstitial);
}
void Kesto_AdsManager::RequestRewarded() {
    forward("RequestRewarded", &Mediation::RequestRewarded);
}
void Kesto_AdsManager::DestroyBanner() { forward("DestroyBanner", &Mediation::DestroyBanner); }
void Kesto_AdsManager::ShowBanner() { forward("ShowBanner", &Mediation::ShowBanner); }
void Kesto_AdsManager::HideBanner() { forward("HideBanner", &Mediation::HideBanner); }
void Kesto_AdsManager::ShowInterstitial() {
    forward("ShowInterstitial", &Mediation::ShowInterstitial);
}
void Kesto_AdsManager::LoadConsent() { forward("LoadConsent", &Mediation::LoadConsent); }
void Kesto_AdsManager::RevokeConsent() { forward("RevokeConsent", &Mediation::RevokeConsent); }

void Kesto_AdsManager::reflect(TypeBuilder<Kesto_AdsManager>& t) {
    t.method("RequestBanner", &Kesto_AdsManager::RequestBanner)
        .method("RequestInterstitial", &Kesto_AdsManager::RequestInterstitial)
        .method("RequestRewarded", &Kesto_AdsManager::RequestRewarded)
        .method("DestroyBanner", &Kesto_AdsManager::DestroyBanner)
        .method("ShowBanner", &Kesto_AdsManager::ShowBanner)
        .method("HideBanner", &Kesto_AdsManager::HideBanner)
        .method("ShowInterstitial", &Kesto_AdsManager::ShowInterstitial)
        .method("LoadConsent", &Kesto_AdsManager::LoadConsent)
        .method("RevokeConsent", &Kesto_AdsManager::RevokeConsent)
        .method("SignIn", &Kesto_AdsManager::SignIn)
        .method("Achievements", &Kesto_AdsManager::Achievements)
        .method("Leaderboard", &Kesto_AdsManager::Leaderboard)
        .method("SignOut", &Kesto_AdsManager::SignOut);
}

RESCUE_REGISTER(Kesto_AdsManager);

namespace {
// ForceGDPR is static and so is registered here instead of in reflect; the constant exists to make
// the call run during static initialisation.
const bool forceGdprRegistered =
    Registry::instance().addStatic("Kesto_AdsManager.ForceGDPR", &Kesto_AdsManager::ForceGDPR);
}

}  // namespace rescue
