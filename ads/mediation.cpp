/*
 * Sends the game's ad and consent operations to the ad service, with one call for each ad-unit id
 * in the list of the format concerned. The first object to awake becomes Instance and is kept
 * across scene loads, while a later one destroys its own game object. start initialises the
 * service before it loads the adapters. Showing a format also requests it again, so callers need
 * not ask for the next ad. hideAds stops the shows and the banner and interstitial requests, but
 * not hiding, destroying or rewarded requests.
 */
#include "ads/mediation.h"

#include "platform/log.h"
#include "platform/scene.h"

namespace rescue {

Ref<Mediation> Mediation::Instance;

// Takes a pointer so that a missing list can be answered too; the null test must stay first,
// because it keeps empty() from being called through a null pointer.
bool Mediation::IsAdUnitArrayNullOrEmpty(const std::vector<std::string>* adUnits) {
    return adUnits == nullptr || adUnits->empty();
}

void Mediation::awake() {
    // Only another live instance makes this object a duplicate. The early return keeps the
    // duplicate from taking over Instance and from being kept across loads; destroy is given the
    // whole game object, not just this component.
    if (Instance && Instance.tryGet() != this) {
        destroy(gameObject());
        return;
    }
    Instance = this;
    keepAcrossLoads(gameObject());
    // Also copied here, not only at start, so that a banner requested by a screen created in the
    // same load as this object already goes where the scene says.
    copyBannerSettings();
}

void Mediation::start() {
    AdService& ads = adService();
    // The service is initialised with the first banner unit; without one, say so and still load
    // the adapters and the banner settings rather than stop half-way.
    if (IsAdUnitArrayNullOrEmpty(&_bannerAdUnits))
        Log::error("Mediation: no banner ad unit to initialise the ad service with");
    else
        ads.initialize(_bannerAdUnits[0]);
    // The adapters are loaded after initialize. Each call takes its whole list, whereas initialize
    // takes a single unit, the first banner id.
    ads.loadBannerAdapters(_bannerAdUnits);
    ads.loadInterstitialAdapters(_interstitialAdUnits);
    ads.loadRewardedAdapters(_rewardedVideoAdUnits);
    // Picks up changes made to the two admesh settings since awake; a value written directly to
    // position or size in that time is overwritten.
    copyBannerSettings();
}

// RequestBanner reads position and size, not the admesh settings. Only awake and start call this,
// so a later change to admeshBannerPosition alone does not reach a request.
void Mediation::copyBannerSettings() {
    position = admeshBannerPosition;
    size = admeshBannerSize;
}

// --- banners ------------------------------------------------------------------------------

void Mediation::RequestBanner() {
    if (hideAds) {
        Log::info("No banner AdUnits available");
        return;
    }
    // An empty list ends the request without a log line; when the call comes from ShowBanner, that
    // method has already logged it.
    if (IsAdUnitArrayNullOrEmpty(&_bannerAdUnits)) return;
    for (const auto& id : _bannerAdUnits) {
        Log::info("requesting banner with AdUnit: ", id);
        // Every unit in the list is requested with the same position and size, as they stand at
        // the time of the call.
        adService().requestBanner(id, position, size);
    }
}

void Mediation::ShowBanner() {
    if (hideAds) return;
    if (IsAdUnitArrayNullOrEmpty(&_bannerAdUnits)) {
        Log::info("No banner AdUnits available");
    } else {
        for (const auto& id : _bannerAdUnits) {
            Log::info("showing banner with AdUnit: ", id);
            adService().showBanner(id, true);
        }
    }
    // Also reached with an empty list, where RequestBanner returns at once. hideAds is known to be
    // false here.
    RequestBanner();
}

// Does not test hideAds, so banners that are already up when the flag is set can still be hidden.
// Setting the flag does not hide them by itself.
void Mediation::HideBanner() {
    if (IsAdUnitArrayNullOrEmpty(&_bannerAdUnits)) {
        Log::info("No banner AdUnits available");
        return;
    }
    for (const auto& id : _bannerAdUnits) {
        Log::info("hiding banner with AdUnit: ", id);
        adService().showBanner(id, false);
    }
}

// Like HideBanner, works whatever hideAds says. The ids stay in the list, so a later RequestBanner
// asks for the same units again.
void Mediation::DestroyBanner() {
    if (IsAdUnitArrayNullOrEmpty(&_bannerAdUnits)) {
        Log::info("No banner AdUnits available");
        return;
    }
    for (const auto& id : _bannerAdUnits) {
        Log::info("destroying banner with AdUnit: ", id);
        adService().destroyBanner(id);
    }
}

// --- interstitials ------------------------------------------------------------------------

void Mediation::RequestInterstitial() {
    if (hideAds) {
        Log::info("No Interstitial AdUnits available");
        return;
    }
    if (IsAdUnitArrayNullOrEmpty(&_interstitialAdUnits)) return;
    for (const auto& id : _interstitialAdUnits) {
        Log::info("requesting interstitial with AdUnit: ", id);
        adService().requestInterstitial(id, "", "");
    }
}

// All shows come before all requests: with two units in the list, the service gets two
// showInterstitial calls and then two requestInterstitial calls.
void Mediation::ShowInterstitial() {
    if (hideAds) return;
    if (IsAdUnitArrayNullOrEmpty(&_interstitialAdUnits)) {
        Log::info("No Interstitial AdUnits available");
    } else {
        for (const auto& id : _interstitialAdUnits) {
            Log::info("showing interstitial with AdUnit: ", id);
            adService().showInterstitial(id);
        }
    }
    RequestInterstitial();
}

// --- rewarded videos ----------------------------------------------------------------------

void Mediation::RequestRewarded() {
    // hideAds is not tested here, so rewarded videos are still requested while it is set, for
    // instance by OfferWall's polling; only ShowRewarded is held back.
    if (IsAdUnitArrayNullOrEmpty(&_rewardedVideoAdUnits)) return;
    // Built once and shared by all units, since the targeting does not depend on the ad unit.
    const RewardedRequest request{AdConfig::kRewardedKeywords, std::nullopt,
                                  AdConfig::kRewardedLatitude, AdConfig::kRewardedLongitude,
                                  AdConfig::kRewardedCustomerId};
    for (const auto& id : _rewardedVideoAdUnits) {
        Log::info("requesting rewarded video with AdUnit: ", id);
        adService().requestRewarded(id, request);
    }
}

void Mediation::ShowRewarded() {
    if (hideAds) return;
    // No test for an empty list is needed: the loop then does nothing and RequestRewarded returns
    // on its own.
    for (const auto& id : _rewardedVideoAdUnits) {
        Log::info("showing rewarded video with AdUnit: ", id);
        adService().showRewarded(id, std::nullopt);
    }
    RequestRewarded();
}

// --- consent ------------------------------------------------------------------------------

void Mediation::LoadConsent() {
    // ShowConsent does not load the dialog itself, so this has to be called before it.
    AdService& ads = adService();
    if (ads.gdprApplies() == GdprApplies::Yes) ads.loadConsentDialog();
}

void Mediation::ShowConsent() {
    if (hideAds) return;
    AdService& ads = adService();
    if (ads.gdprApplies() != GdprApplies::Yes) return;
    // A player who has denied consent is asked again on each call; with a status other than
    // Unknown or Denied the dialog stays closed.
    const ConsentStatus status = ads.consentStatus();
    if (status == ConsentStatus::Unknown || status == ConsentStatus::Denied)
        ads.showConsentDialog();
}

void Mediation::GrantConsent() { adService().grantConsent(); }

void Mediation::RevokeConsent() { adService().revokeConsent(); }

// --- registration -------------------------------------------------------------------------

void Mediation::reflect(TypeBuilder<Mediation>& t) {
    t.method("RequestBanner", &Mediation::RequestBanner)
        .method("ShowBanner", &Mediation::ShowBanner)
        .method("HideBanner", &Mediation::HideBanner)
        .method("DestroyBanner", &Mediation::DestroyBanner)
        .method("RequestInterstitial", &Mediation::RequestInterstitial)
        .method("ShowInterstitial", &Mediation::ShowInterstitial)
        .method("RequestRewarded", &Mediation::RequestRewarded)
        .method("ShowRewarded", &Mediation::ShowRewarded)
        .method("LoadConsent", &Mediation::LoadConsent)
        .method("ShowConsent", &Mediation::ShowConsent)
        .method("GrantConsent", &Mediation::GrantConsent)
        .method("RevokeConsent", &Mediation::RevokeConsent);
    // position and size are registered beside the settings they are copied from, but awake and
    // start overwrite them: a value given to them before that is lost, so a scene sets the admesh
    // fields instead.
    t.field("hideAds", &Mediation::hideAds)
        .field("admeshBannerPosition", &Mediation::admeshBannerPosition)
        .field("admeshBannerSize", &Mediation::admeshBannerSize)
        .field("position", &Mediation::position)
        .field("size", &Mediation::size)
        .field("_bannerAdUnits", &Mediation::_bannerAdUnits)
        .field("_interstitialAdUnits", &Mediation::_interstitialAdUnits)
        .field("_rewardedVideoAdUnits", &Mediation::_rewardedVideoAdUnits);
}

namespace {
using P = Mediation::BannerPosition;
using S = Mediation::BannerSize;
// The && joins both registrations into one initialiser, so the sizes are registered only if the
// call for the positions returns true.
const bool enumsRegistered =
    registerEnum<P>("BannerPosition", {{"TopLeft", P::TopLeft},
                                       {"TopCenter", P::TopCenter},
                                       {"TopRight", P::TopRight},
                                       {"Centered", P::Centered},
                                       {"BottomLeft", P::BottomLeft},
                                       {"BottomCenter", P::BottomCenter},
                                       {"BottomRight", P::BottomRight}}) &&
    registerEnum<S>("BannerSize", {{"Width300Height50", S::Width300Height50},
                                   {"Width300Height250", S::Width300Height250},
                                   {"Width320Height50", S::Width320Height50},
                                   {"Width336Height280", S::Width336Height280},
                                   {"Width468Height60", S::Width468Height60},
                                   {"Width728Height90", S::Width728Height90},
                                   {"Width970Height90", S::Width970Height90},
                                   {"Width970Height250", S::Width970Height250},
                                   {"ScreenWidthHeight50", S::ScreenWidthHeight50},
                                   {"ScreenWidthHeight90", S::ScreenWidthHeight90},
                                   {"ScreenWidthHeight250", S::ScreenWidthHeight250},
                                   {"ScreenWidthHeight280", S::ScreenWidthHeight280}});
}  // namespace

RESCUE_REGISTER(Mediation);

}  // namespace rescue
