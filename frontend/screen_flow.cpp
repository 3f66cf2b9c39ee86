/*
 * Shared helpers that put time and sound back to normal, load scenes and request interstitials.
 * Both load functions resolve the scene through nameOf(), so a value without a name is logged once
 * there and the callers only have to handle the empty string or null pointer.
 */
#include "frontend/screen_flow.h"

#include "ads/mediation.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/time.h"

namespace rescue::ScreenFlow {

namespace {
// The scene name of `scene`, or "" after logging that it names none.
std::string nameOf(Scenes scene) {
    std::string name = sceneName(scene);
    if (name.empty()) Log::error("Scene value ", static_cast<int>(scene), " names no scene");
    return name;
}
}  // namespace

void resumeTimeAndAudio() {
    Time::setTimeScale(1);
    Audio::setPaused(false);
}

void load(Scenes scene) {
    if (const std::string name = nameOf(scene); !name.empty()) SceneManager::load(name);
}

std::shared_ptr<const SceneLoad> loadAsync(Scenes scene) {
    const std::string name = nameOf(scene);
    if (name.empty()) return nullptr;
    return SceneManager::loadAsync(name);
}

void showProgress(const SceneLoad& load, Slider& bar) {
    bar.setValue(load.progress);
    // Once progress reaches kLoaded this overrides the value just set, so the bar reads full
    // during the wait for the switch.
    if (load.progress >= SceneLoad::kLoaded) bar.setValue(1);
}

void showInterstitial() {
    if (Mediation* ads = Mediation::Instance.tryGet())
        ads->ShowInterstitial();
    else
        Log::error("No ad layer (Mediation) to show an interstitial");
}

}  // namespace rescue::ScreenFlow
