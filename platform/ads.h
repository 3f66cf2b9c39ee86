#pragma once
// The ad-mediation service: banners, interstitials, rewarded videos, GDPR consent and the two
// rewarded-video notifications. The game reaches the current world's service through adService().
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"

namespace rescue {

class Component;

// The service's banner positions.
enum class AdPosition : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6,
};

// The service's largest banner sizes.
enum class MaxAdSize : int {
    Width300Height50 = 0,
    Width300Height250 = 1,
    Width320Height50 = 2,
    Width336Height280 = 3,
    Width468Height60 = 4,
    Width728Height90 = 5,
    Width970Height90 = 6,
    Width970Height250 = 7,
    ScreenWidthHeight50 = 8,
    ScreenWidthHeight90 = 9,
    ScreenWidthHeight250 = 10,
    ScreenWidthHeight280 = 11,
};

// Whether the GDPR applies to this user, as far as the service knows.
enum class GdprApplies { Undetermined, Yes, No };

enum class ConsentStatus { Unknown, Denied, DoNotTrack, PotentialWhitelist, Consented };

// Targeting passed with a rewarded-video request. No mediation settings are passed.
struct RewardedRequest {
    std::string keywords;
    std::optional<std::string> userDataKeywords;
    double latitude = 0;
    double longitude = 0;
    std::string customerId;
};

// Handlers of one service notification, called in the order they subscribed. A handler given an
// owner is named after it in error logs and is skipped once the owner is destroyed, so a
// behaviour that forgot to unsubscribe is never called after its end.
class AdNotification {
  public:
    using Handler = std::function<void()>;
    using Id = unsigned long long;

    struct Entry {
        Id id;
        Handler handler;
        const Component* owner;
        std::shared_ptr<const Life> ownerLife;
    };

    Id subscribe(Handler handler, const Component* owner = nullptr);
    // False when no handler has this id (already removed, or never added).
    bool unsubscribe(Id id);
    void unsubscribeAll(const Component& owner);
    bool subscribed(Id id) const;
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

class AdService {
  public:
    virtual ~AdService() = default;

    virtual void initialize(std::string_view adUnit) = 0;
    // Network adapters for the ad units of one format.
    virtual void loadBannerAdapters(std::span<const std::string> adUnits) = 0;
    virtual void loadInterstitialAdapters(std::span<const std::string> adUnits) = 0;
    virtual void loadRewardedAdapters(std::span<const std::string> adUnits) = 0;

    virtual void requestBanner(std::string_view adUnit, AdPosition position, MaxAdSize maxSize) = 0;
    // Shows (true) or hides (false) the banner of the ad unit.
    virtual void showBanner(std::string_view adUnit, bool shown) = 0;
    virtual void destroyBanner(std::string_view adUnit) = 0;

    virtual void requestInterstitial(std::string_view adUnit, std::string_view keywords,
                                     std::string_view userDataKeywords) = 0;
    virtual void showInterstitial(std::string_view adUnit) = 0;

    virtual void requestRewarded(std::string_view adUnit, const RewardedRequest& request) = 0;
    virtual void showRewarded(std::string_view adUnit,
                              std::optional<std::string_view> customData) = 0;

    virtual GdprApplies gdprApplies() = 0;
    virtual ConsentStatus consentStatus() = 0;
    virtual void loadConsentDialog() = 0;
    virtual void showConsentDialog() = 0;
    // The partner consent interface.
    virtual void grantConsent() = 0;
    virtual void revokeConsent() = 0;
    // From now on the service treats the GDPR as applicable.
    virtual void forceGdprApplies() = 0;

    // Delivered on the main thread.
    AdNotification rewardedVideoLoaded;
    AdNotification rewardReceived;
};

// The current world's ad service.
AdService& adService();

}  // namespace rescue
