#pragma once
// A thin facade for scenes: forwards ad operations to Mediation::Instance.
#include "platform/behaviour.h"
#include "platform/reflect.h"

namespace rescue {

class Mediation;

class Kesto_AdsManager : public Behaviour {
  public:
    // Tells the ad service to treat the GDPR as applicable.
    static void ForceGDPR();

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewarded();
    void DestroyBanner();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void LoadConsent();
    void RevokeConsent();
    // Kept for the scenes' buttons; they do nothing.
    void SignIn() {}
    void Achievements() {}
    void Leaderboard() {}
    void SignOut() {}

    // ForceGDPR, then its own banner, interstitial and rewarded-video requests.
    void start() override;

    static void reflect(TypeBuilder<Kesto_AdsManager>& t);

  private:
    // Calls `operation` on Mediation::Instance, or logs an error when there is none.
    static void forward(const char* name, void (Mediation::*operation)());
};

}  // namespace rescue
