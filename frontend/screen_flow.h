#pragma once
// What the screens around the levels share: loading the progress once per run, restoring time and
// sound, loading scenes by their Scenes value (at once or behind a loading bar) and interstitials.
#include <memory>

#include "platform/scene.h"
#include "platform/ui.h"
#include "session/level_data.h"

namespace rescue::ScreenFlow {

// Time scale 1 and the global audio un-paused: a frozen or paused level does not carry over.
void resumeTimeAndAudio();
// Loads the scene named by `scene`; a value outside the enumeration is logged and nothing loads.
void load(Scenes scene);
// Starts loading it in the background; nullptr (logged) for a value outside the enumeration.
std::shared_ptr<const SceneLoad> loadAsync(Scenes scene);
// The bar follows a pending load and shows 1 once it is loaded and waiting to switch.
void showProgress(const SceneLoad& load, Slider& bar);
// An interstitial through the ad layer; logged when there is none.
void showInterstitial();

}  // namespace rescue::ScreenFlow
