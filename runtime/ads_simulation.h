#pragma once
// The runtime's ad service: records every call as one text ("request-banner ID 1 3"), answers the
// consent queries from settable answers, and delivers notifications when told to.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads.h"
#include "platform/reflect.h"
#include "runtime/world.h"

namespace rescue {

class AdsSimulation : public WorldSystem, public AdService {
  public:
    explicit AdsSimulation(World& world) : world_(world) {}

    // The current world's simulation; throws std::logic_error when the world has none.
    static AdsSimulation& current();

    void initialize(std::string_view adUnit) override;
    void loadBannerAdapters(std::span<const std::string> adUnits) override;
    void loadInterstitialAdapters(std::span<const std::string> adUnits) override;
    void loadRewardedAdapters(std::span<const std::string> adUnits) override;
    void requestBanner(std::string_view adUnit, AdPosition position, MaxAdSize maxSize) override;
    void showBanner(std::string_view adUnit, bool shown) override;
    void destroyBanner(std::string_view adUnit) override;
    void requestInterstitial(std::string_view adUnit, std::string_view keywords,
                             std::string_view userDataKeywords) override;
    void showInterstitial(std::string_view adUnit) override;
    void requestRewarded(std::string_view adUnit, const RewardedRequest& request) override;
    void showRewarded(std::string_view adUnit, std::optional<std::string_view> customData) override;
    GdprApplies gdprApplies() override;
    ConsentStatus consentStatus() override;
    void loadConsentDialog() override;
    void showConsentDialog() override;
    void grantConsent() override;
    void revokeConsent() override;
    void forceGdprApplies() override;

    // Every call so far, in order.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // Sets what the queries answer from now on: {"gdprApplies": "yes|no|undetermined",
    // "consentStatus": "unknown|denied|doNotTrack|potentialWhitelist|consented"}. Returns the
    // problem ("" when fine); on a problem nothing is changed.
    std::string setAnswers(const Json& answers);
    void setGdprApplies(GdprApplies answer) { gdpr_ = answer; }
    void setConsentStatus(ConsentStatus answer) { consent_ = answer; }

    // Sends "rewardedVideoLoaded" or "rewardReceived" to the subscribed handlers, each inside the
    // world's error guard. False for any other name.
    bool notify(std::string_view name);

  private:
    void record(std::string call) { calls_.push_back(std::move(call)); }
    void deliver(AdNotification& notification, const char* name);

    World& world_;
    std::vector<std::string> calls_;
    GdprApplies gdpr_ = GdprApplies::Undetermined;
    ConsentStatus consent_ = ConsentStatus::Unknown;
};

// The answer names used by setAnswers.
const char* answerName(GdprApplies answer);
const char* answerName(ConsentStatus answer);

}  // namespace rescue
