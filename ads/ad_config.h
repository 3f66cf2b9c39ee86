#pragma once
// The app's advertising configuration: the ad-unit identifiers the ad service issued for this app
// (the defaults of Mediation's ad-unit lists, which a scene may replace) and the targeting sent
// with every rewarded-video request.
namespace rescue::AdConfig {

inline constexpr const char* kBannerAdUnit = "c65f1eedb50f3f0c4229c38575c7701f";
inline constexpr const char* kInterstitialAdUnit = "2d99becf021b96bf952b6fcf99a94695";
inline constexpr const char* kRewardedVideoAdUnit = "05aa5d79872765918a1fe3f19ccec7a5";

inline constexpr const char* kRewardedKeywords = "rewarded, video, admesh";
inline constexpr double kRewardedLatitude = 37.7833;
inline constexpr double kRewardedLongitude = 122.4167;
inline constexpr const char* kRewardedCustomerId = "customer101";

}  // namespace rescue::AdConfig
