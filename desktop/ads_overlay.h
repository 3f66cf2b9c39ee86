#pragma once
// The adverts the window has no network for: the ad service only records its calls, so after the
// game asks for a rewarded video a small panel sends what a real network would ("video loaded";
// then, once shown, "watched to the end"). F7 and F8 send the same two at any time.
#include <cstddef>
#include <string>

#include "desktop/window.h"

namespace rescue {
class World;
}

namespace rescue::desktop {

class AdsOverlay {
  public:
    // Draws the panel when a rewarded video waits; returns the notification picked
    // ("rewardedVideoLoaded" or "rewardReceived"), or "".
    std::string draw(World& world, const Letterbox& box);
    // A notification went out (picked here or by key): the panel waiting for it closes.
    void sent(const std::string& notification);

  private:
    std::size_t seen_ = 0;
    bool loading_ = false;   // requested, not loaded yet
    bool watching_ = false;  // shown, no reward yet
};

}  // namespace rescue::desktop
