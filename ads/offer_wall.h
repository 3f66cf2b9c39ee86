#pragma once
// The rewarded-video offer: its button appears when the ad service reports a loaded video and
// goes when a reward arrives; each reward adds 5 to a run-wide total shown in a label. While no
// video is loaded it asks the ad layer for one every 2 seconds.
#include "platform/ads.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

namespace rescue {

class OfferWall : public Behaviour {
  public:
    bool EnabeOfferWall = false;  // poll for a video from the start
    Ref<GameObject> offerWallButton;
    Ref<TextLabel> totalText;

    // The reward total of this run of the app, shared by every offer; starts at 0.
    static int& counter();
    // `counter` as a field of every offer.
    int total() const;
    void setTotal(int value);

    // Creation: asks the ad layer for a rewarded video.
    void awake() override;
    // Listens to the service's video-loaded and reward notifications while enabled.
    void onEnable() override;
    void onDisable() override;
    // Hides the button; polls when EnabeOfferWall is set.
    void start() override;
    // Shows the total.
    void update() override;

    void ShowRewardedVideo();
    void OnRewardedVideoLoaded();
    void RewardedVideoCompleted();
    // Asks for a video every 2 seconds until the button is shown.
    Routine CheckRewardedVideo();
    // CheckRewardedVideo by name.
    void StartCheckRewardedVideo() { startRoutine(CheckRewardedVideo()); }

    static void reflect(TypeBuilder<OfferWall>& t);

  private:
    AdNotification::Id loadedId_ = 0;
    AdNotification::Id rewardId_ = 0;
};

}  // namespace rescue
