#pragma once
// The ad layer: banners, interstitials, rewarded videos and GDPR consent through the platform's
// ad service. One instance lives for the whole run, reached through Mediation::Instance.
#include <string>
#include <vector>

#include "ads/ad_config.h"
#include "platform/ads.h"
#include "platform/behaviour.h"
#include "platform/reflect.h"

namespace rescue {

class Mediation : public Behaviour {
  public:
    // The game's names of the ad service's banner positions and largest banner sizes.
    using BannerPosition = AdPosition;
    using BannerSize = MaxAdSize;

    // The single live instance; empty until the first Mediation is created.
    static Ref<Mediation> Instance;

    // When set, banner and interstitial requests only log, and every show does nothing.
    bool hideAds = false;
    BannerPosition admeshBannerPosition = BannerPosition::TopCenter;
    BannerSize admeshBannerSize = BannerSize::Width336Height280;
    // Copies of the two settings above, passed with every banner request.
    AdPosition position = AdPosition::TopCenter;
    MaxAdSize size = MaxAdSize::Width336Height280;
    List<std::string> _bannerAdUnits{AdConfig::kBannerAdUnit};
    List<std::string> _interstitialAdUnits{AdConfig::kInterstitialAdUnit};
    List<std::string> _rewardedVideoAdUnits{AdConfig::kRewardedVideoAdUnit};

    // True when the list is missing or has no entries.
    static bool IsAdUnitArrayNullOrEmpty(const std::vector<std::string>* adUnits);

    void RequestBanner();
    // Shows the banners, then requests banners again.
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestInterstitial();
    // Shows the interstitials, then requests interstitials again.
    void ShowInterstitial();
    void RequestRewarded();
    // Shows the rewarded videos, then requests rewarded videos again.
    void ShowRewarded();
    // Loads the consent dialog where the GDPR definitely applies.
    void LoadConsent();
    // Shows the consent dialog where the GDPR definitely applies and consent is unknown or denied.
    void ShowConsent();
    void GrantConsent();
    void RevokeConsent();

    // Creation: the first instance becomes Instance and is kept across loads; later ones destroy
    // their object.
    void awake() override;
    // Initialises the service and loads the adapters of every format.
    void start() override;

    static void reflect(TypeBuilder<Mediation>& t);

  private:
    void copyBannerSettings();
};

}  // namespace rescue
